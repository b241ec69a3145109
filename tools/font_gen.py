#!/usr/bin/env python3
"""Writes the C++ glyph tables of the graphics library's fonts.

font_gen.py OUT.cpp PSF8X8 TRIPLEX.jhf SMALL.jhf SANS.jhf

Font 0 comes from a PC console font of 8x8 cells (PSF1 with a Unicode table),
looked up per code page 437 character. Fonts 1-3 come from Hershey fonts in the
.jhf text format (95 glyphs, ' ' to '~').
"""
import gzip
import sys

# Code page 437 0x01-0x1F and 0x7F are pictures on the PC, not control codes.
CP437_LOW = "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
            "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"

# Near enough stand-ins for characters some console fonts lack.
FALLBACKS = {"\u25ba": "\u25b6", "\u25c4": "\u25c0", "\u2302": "\u25b3"}

# textheight of each stroked font at the 1/1 scaling, in pixels: the banner's
# triplex fills the 33-pixel band over the status band of the VGA chart.
HEIGHTS = {"TRIPLEX": 33, "SMALL": 10, "SANS_SERIF": 33}


def cp437_char(code):
    if code == 0:
        return None
    if code < 0x20:
        return CP437_LOW[code - 1]
    if code == 0x7F:
        return "\u2302"
    return bytes([code]).decode("cp437")


def read_psf(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, size = data[2], data[3]
    if size != 8:
        sys.exit(f"{path}: glyphs are {size} rows high, not 8")
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * 8: 12 + i * 8] for i in range(count)]
    table = {}
    if mode & 2:
        pos = 4 + count * 8
        glyph = 0
        in_sequence = False
        while pos + 1 < len(data) and glyph < count:
            u = data[pos] | data[pos + 1] << 8
            pos += 2
            if u == 0xFFFF:
                glyph += 1
                in_sequence = False
            elif u == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(chr(u), glyph)
    else:
        sys.exit(f"{path}: no Unicode table")
    return glyphs, table


def bitmap_rows(glyphs, table):
    rows = []
    missing = []
    for code in range(256):
        ch = cp437_char(code)
        if ch is None:
            rows.append(bytes(8))
            continue
        g = table.get(ch)
        if g is None and ch in FALLBACKS:
            g = table.get(FALLBACKS[ch])
        if g is None:
            missing.append(f"{code:#04x}")
            g = table.get("?")
        rows.append(glyphs[g])
    return rows, missing


def read_jhf(path):
    """The glyphs as (left, right, points); a point None lifts the pen."""
    lines = open(path, encoding="latin-1").read().splitlines()
    records, current = [], ""
    for line in lines:
        if not line.strip():
            continue
        # A record starts with its 5-digit number and 3-digit vertex count;
        # longer records go on over the following lines.
        if current and len(current) >= 8:
            want = int(current[5:8]) * 2 + 8
            if len(current) < want:
                current += line
                continue
            records.append(current)
        current = line
    if current:
        records.append(current)
    glyphs = []
    for rec in records:
        n = int(rec[5:8])
        body = rec[8:8 + 2 * n]
        left, right = ord(body[0]) - ord("R"), ord(body[1]) - ord("R")
        points = []
        for i in range(2, len(body) - 1, 2):
            pair = body[i:i + 2]
            if pair == " R":
                points.append(None)
            else:
                points.append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
        glyphs.append((left, right, points))
    if len(glyphs) < 95:
        sys.exit(f"{path}: {len(glyphs)} glyphs, expected 95")
    return glyphs[:95]


def stroke_font(name, path, out):
    glyphs = read_jhf(path)
    ys = [p[1] for _, _, pts in glyphs for p in pts if p is not None]
    top, bottom = min(ys), max(ys)
    points, index = [], []
    for left, right, pts in glyphs:
        xs = [p[0] for p in pts if p is not None]
        # A glyph whose strokes leave its advance (the triplex 'J' has none)
        # gets one around them, with the font's usual side bearing.
        if xs and (min(xs) < left or max(xs) > right):
            left, right = min(left, min(xs) - 2), max(right, max(xs) + 2)
        index.append((left, right, len(points), len(pts)))
        points.extend(pts)
    out.append(f"const StrokePoint {name}_POINTS[] = {{")
    line = ""
    for p in points:
        item = "{PEN_UP, 0}," if p is None else f"{{{p[0]}, {p[1]}}},"
        if len(line) + len(item) > 96:
            out.append("  " + line.rstrip())
            line = ""
        line += item + " "
    out.append("  " + line.rstrip())
    out.append("};")
    out.append(f"const StrokeGlyph {name}_GLYPHS[STROKE_CHAR_COUNT] = {{")
    for left, right, first, count in index:
        out.append(f"  {{{left}, {right}, {first}, {count}}},")
    out.append("};")
    return f"const StrokeFont {name}_STROKES{{{top}, {bottom}, {HEIGHTS[name]}, {name}_GLYPHS, {name}_POINTS}};"


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    out_path, psf, triplex, small, sans = sys.argv[1:]
    glyphs, table = read_psf(psf)
    rows, missing = bitmap_rows(glyphs, table)
    if missing:
        print(f"font_gen: {psf} lacks {' '.join(missing)}; drawn as '?'", file=sys.stderr)
    out = ["// Generated by tools/font_gen.py from the system's font packages. Do not edit.",
           '#include "bgi/fonts.h"', "", "namespace bgi {", "namespace {"]
    fonts = [stroke_font("TRIPLEX", triplex, out), stroke_font("SMALL", small, out),
             stroke_font("SANS_SERIF", sans, out)]
    out.append("}  // namespace")
    out.extend(fonts)
    out.append("const std::array<BitmapGlyph, 256> BITMAP_FONT_8X8{{")
    for code, r in enumerate(rows):
        out.append("  {" + ", ".join(f"0x{b:02x}" for b in r) + f"}},  // {code:#04x}")
    out.append("}};")
    out.append("}  // namespace bgi")
    with open(out_path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
