#!/usr/bin/env python3
"""Checks that no source file includes a header of a layer it may not use.

Usage: check_layers.py SRC_DIR LAYER=USED,USED,... [LAYER=...]

The table comes from cmake/Layer.cmake (the build passes it). A file under
SRC_DIR/NAME belongs to layer NAME, one under SRC_DIR/OTHER/NAME to layer
NAME when NAME is a layer of the table (the front ends in platform/, the
printer menus in print/, the location dialogs in places/). An #include "DIR/..." names
layer DIR (or the front end DIR/NAME in the same way), as does an
#include <DIR/...>, which the include path lets reach the same header; it
is allowed in its own layer and in the layers that may use it. SRC_DIR/app may include every
layer. Includes without a folder (a file's neighbours) are not checked.

Prints one line per wrong include, file:line: what; exits 1 when there are
any, 0 otherwise.
"""

import pathlib
import re
import sys

# "layer/file.h", and <layer/file.h> too: the source folder is on the
# include path, so both forms reach the same header.
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}


def layer_of(parts, layers):
    """The layer a path (as its parts, from the source folder) belongs to."""
    if not parts or parts[0] not in layers and parts[0] != "app":
        return None
    if len(parts) > 2 and parts[1] in layers:
        return parts[1]
    return parts[0]


def parse_table(entries):
    table = {}
    for entry in entries:
        name, _, uses = entry.partition("=")
        if not name:
            raise ValueError(f"not a layer entry: {entry!r}")
        table[name] = {u for u in uses.split(",") if u}
    return table


def problems(src_dir, table):
    src_dir = pathlib.Path(src_dir)
    found = []
    for path in sorted(src_dir.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        rel = path.relative_to(src_dir)
        own = layer_of(rel.parts, table)
        if own is None:
            found.append(f"{rel}: in no layer of the table")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(1) or m.group(2)
            if "/" not in header:
                continue
            used = layer_of(pathlib.PurePosixPath(header).parts, table)
            if used is None or used == own or own == "app":
                continue
            if used == "app" or used not in table[own]:
                found.append(f"{rel}:{number}: layer {own} includes \"{header}\" of layer "
                             f"{used}, which it may not use")
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        table = parse_table(argv[2:])
    except ValueError as error:
        print(error, file=sys.stderr)
        return 2
    found = problems(argv[1], table)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layer order of cmake/Layer.cmake")
        return 1
    print(f"every include of {argv[1]} follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
