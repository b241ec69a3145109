#!/usr/bin/env python3
"""The symbols the window's library takes from the program, and their check.

The window's library (quillfin-window.so) is built without the platform
layer: the machine it drives (video memory, key queue, front end) is the
program's one copy. The program exports to it just the symbols of those
layers that the window's objects use, and links them in even where it does
not use them itself.

Usage:
  window_exports.py list NM OUT WINDOW_ARCHIVE PROVIDER_ARCHIVE...
      writes OUT.list (the program's dynamic list, for ld --dynamic-list)
      and OUT.ld (an EXTERN of the same symbols, so that the archives'
      objects that define them are linked in)
  window_exports.py check NM PROGRAM LIBRARY NAMESPACE INNER
      fails when LIBRARY defines a symbol of NAMESPACE (platform) outside
      NAMESPACE::INNER (platform::window) other than weakly (then it is a
      copy of its own), or leaves one undefined that PROGRAM's dynamic
      symbol table does not define
"""

import re
import subprocess
import sys

# nm's letters: U undefined, V/v weak object, W/w weak, u unique (inline
# variables, static locals of inline functions).
USED = {"U", "V", "u"}
DEFINED = {"T", "D", "B", "R", "V", "W", "u", "i"}
WEAK = {"V", "v", "W", "w", "u"}


def symbols(nm, path, dynamic=False):
    """(name, letter) of each external symbol nm lists for path."""
    args = [nm, "-P", "-g"] + (["-D"] if dynamic else []) + [path]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2 and len(fields[1]) == 1 and not line.endswith(":"):
            found.append((fields[0], fields[1]))
    return found


def write_lists(nm, out, window, providers):
    used = {name for name, letter in symbols(nm, window) if letter in USED}
    defined = set()
    for archive in providers:
        defined |= {name for name, letter in symbols(nm, archive) if letter in DEFINED}
    # DW.ref.*: each object's hidden pointer to the exception personality,
    # not a symbol to share.
    exported = sorted(name for name in used & defined if not name.startswith("DW.ref."))
    with open(out + ".list", "w") as f:
        f.write("{\n" + "".join(f"  {name};\n" for name in exported) + "};\n")
    with open(out + ".ld", "w") as f:
        f.write("EXTERN(\n" + "".join(f"  {name}\n" for name in exported) + ")\n")
    return 0


def in_namespace(namespace, inner):
    """Whether a mangled name is of namespace but not of namespace::inner: a
    function, a variable, a member (const too), a vtable, a type's
    information or a guard variable there."""
    pattern = re.compile(rf"^_Z(?:T[VIS]|GV)?N[KVr]*{len(namespace)}{namespace}(?!{len(inner)}{inner})")
    return lambda name: pattern.match(name) is not None


def check(nm, program, library, namespace, inner):
    of_layer = in_namespace(namespace, inner)
    from_program = {name for name, letter in symbols(nm, program, dynamic=True) if letter in DEFINED}
    faults = []
    for name, letter in symbols(nm, library, dynamic=True):
        if not of_layer(name):
            continue
        if letter == "U" and name not in from_program:
            faults.append(f"{name}: the library uses it, the program does not export it")
        elif letter != "U" and letter not in WEAK:
            faults.append(f"{name}: the library has a copy of its own ({letter})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def main(argv):
    if len(argv) >= 5 and argv[1] == "list":
        return write_lists(argv[2], argv[3], argv[4], argv[5:])
    if len(argv) == 7 and argv[1] == "check":
        return check(*argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
