#!/usr/bin/env python3
"""Lists the writable data a static library defines in the program's namespaces.

Usage: check_data.py OBJDUMP LIBRARY.a [LIBRARY.a ...]

Writable data is every object in a .data or .bss section (and their thread
local forms), also function-local statics. Constant tables are read-only:
in .rodata, or in .data.rel.ro, which the loader makes read-only once it has
relocated the table's pointers. Only names in the program's namespaces are
looked at; the standard library's and other libraries' own objects are not
ours to hold. Prints one line per object, library: name (section); exits 1
when there are any.
"""

import re
import subprocess
import sys

NAMESPACES = ("astro::", "bgi::", "chart::", "places::", "platform::", "print::", "report::",
              "screen::", "selection::", "shell::")
# objdump -t: address, flags, section, size (or alignment), name.
SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\s+[0-9a-f]+\s+(.*)$")
WRITABLE = re.compile(r"^\.(data|bss|tdata|tbss)(\.|$)")
NOT_OURS = ("guard variable for ", "typeinfo for ", "typeinfo name for ", "vtable for ",
            "DW.ref.")


def writable_objects(objdump, library):
    out = subprocess.run([objdump, "-t", "-C", library], check=True, capture_output=True,
                         text=True).stdout
    found = set()
    for line in out.splitlines():
        m = SYMBOL.match(line)
        if not m or "O" not in m.group(1):
            continue
        section, name = m.group(2), m.group(3)
        if section.startswith(".data.rel.ro") or not WRITABLE.match(section):
            continue
        if name.startswith(NOT_OURS) or not name.startswith(NAMESPACES):
            continue
        found.add(f"{name} ({section.split('.')[1]})")
    return sorted(found)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    count = 0
    for library in argv[2:]:
        for entry in writable_objects(argv[1], library):
            print(f"{library.rsplit('/', 1)[-1]}: {entry}")
            count += 1
    if count:
        print(f"{count} writable object(s) in our namespaces")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
