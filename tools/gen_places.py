#!/usr/bin/env python3
"""Turns data/places.csv into the program's constant places table.

Usage: gen_places.py PLACES_CSV OUT_DIR
Writes OUT_DIR/places/places_table.h (the counts) and
OUT_DIR/places/places_table.cpp (the tables). Any row that breaks the table's
structure stops the build with one line per fault, naming the CSV line.

The profile file stores places as letter indices and the menus address them by
position, so the order and the counts below are part of the stored data: a
reordered or recounted file would move every user's saved location.
"""
import csv
import os
import re
import sys

HEADER = ["region", "area", "place", "latitude", "longitude", "time_zone"]

# (region, [(area, place count, time zone), ...]) in table order.
STRUCTURE = [
    ("Aurora - Deuel", [
        ("Aurora", 5, 6), ("Beadle", 15, 6), ("Bennett", 9, 7), ("Bon Homme", 7, 6),
        ("Brookings", 13, 6), ("Brown A-P", 17, 6), ("Brown R-W", 9, 6), ("Brule", 10, 6),
        ("Buffalo", 4, 6), ("Butte", 11, 7), ("Campbell", 4, 6), ("Charles Mix", 13, 6),
        ("Clark", 12, 6), ("Clay", 12, 6), ("Codington", 13, 6), ("Corson", 17, 7),
        ("Custer", 18, 7), ("Davison", 6, 6), ("Day", 11, 6), ("Deuel", 11, 6)]),
    ("Dewey - Lake", [
        ("Dewey", 20, 7), ("Douglas", 8, 6), ("Edmunds", 12, 6), ("Fall River", 18, 7),
        ("Faulk", 14, 6), ("Grant", 10, 6), ("Gregory", 11, 6), ("Haakon", 15, 7),
        ("Hamlin", 11, 6), ("Hand", 9, 6), ("Hanson", 8, 6), ("Harding", 10, 7),
        ("Hughes", 9, 6), ("Hutchinson", 13, 6), ("Hyde", 4, 6), ("Jackson", 13, 7),
        ("Jerauld", 5, 6), ("Jones", 6, 6), ("Kingsbury", 12, 6), ("Lake", 14, 6)]),
    ("Lawrence - Potter", [
        ("Lawrence B-N", 21, 7), ("Lawrence P-W", 14, 7), ("Lincoln", 11, 6), ("Lyman", 9, 6),
        ("Marshall", 12, 6), ("McCook", 8, 6), ("McPherson", 9, 6), ("Meade A-H", 16, 7),
        ("Meade M-V", 13, 7), ("Mellette", 6, 7), ("Miner", 10, 6), ("Minnehaha B-H", 15, 6),
        ("Minnehaha L-V", 10, 6), ("Moody", 7, 6), ("Pennington A-J", 18, 7),
        ("Pennington K-R", 19, 7), ("Pennington S-W", 9, 7), ("Perkins", 17, 7), ("Potter", 6, 6)]),
    ("Roberts - Ziebach", [
        ("Roberts C-R", 15, 6), ("Roberts S-W", 9, 6), ("Sanborn", 7, 6), ("Shannon", 11, 6),
        ("Spink", 22, 6), ("Stanley", 9, 7), ("Sully", 4, 6), ("Todd", 12, 7), ("Tripp", 12, 6),
        ("Turner", 12, 6), ("Union", 14, 6), ("Walworth", 7, 6), ("Yankton", 15, 6),
        ("Ziebach", 9, 7)]),
]

MAX_NAME = 19  # the status lines and the menus are laid out for this
# Menus give '#' and '-' a meaning; the status line strips a leading '.'
# in place, which must never touch the constant table.
RESERVED_FIRST = "#-."


def coordinate(text, lo_deg, hi_deg):
    if not re.fullmatch(r"\d{4,5}", text):
        return None, f"{text!r} is not degrees*100+minutes"
    deg, minute = divmod(int(text), 100)
    if minute > 59:
        return None, f"{text} has minutes above 59"
    if not lo_deg <= deg <= hi_deg:
        return None, f"{text} lies outside {lo_deg}..{hi_deg} degrees"
    return int(text), None


def read_rows(path, errors):
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError as e:
        errors.append(f"byte offset {e.start}: the file must be plain ASCII")
        return []
    table = list(csv.reader(text.splitlines()))
    if not table or table[0] != HEADER:
        errors.append(f"line 1: the header must be {','.join(HEADER)}")
        return []
    rows = []
    for n, rec in enumerate(table[1:], start=2):
        if len(rec) != len(HEADER):
            errors.append(f"line {n}: {len(rec)} fields, expected {len(HEADER)}")
            continue
        region, area, place, lat, lon, tz = rec
        if (not place or len(place) > MAX_NAME or place[0] in RESERVED_FIRST
                or place != place.strip() or not all(" " <= c <= "~" for c in place)
                or "\\" in place or '"' in place):
            errors.append(f"line {n}: place name {place!r} must be 1..{MAX_NAME} printable "
                          f"characters, no outer blanks, not starting with one of {RESERVED_FIRST!r}")
        lat_v, err = coordinate(lat, 42, 46)
        if err:
            errors.append(f"line {n}: latitude {err}")
        lon_v, err = coordinate(lon, 96, 105)
        if err:
            errors.append(f"line {n}: longitude {err}")
        if not re.fullmatch(r"\d{1,2}", tz):
            errors.append(f"line {n}: time zone {tz!r} is not a whole number of hours")
        rows.append(dict(line=n, region=region, area=area, place=place,
                         lat=lat_v or 0, lon=lon_v or 0, tz=int(tz) if tz.isdigit() else -1))
    return rows


def check_structure(rows, errors):
    """Groups the rows into regions and areas and checks them against STRUCTURE."""
    groups = []  # (region, area, rows) runs in file order
    for r in rows:
        if groups and groups[-1][0] == r["region"] and groups[-1][1] == r["area"]:
            groups[-1][2].append(r)
        else:
            groups.append((r["region"], r["area"], [r]))
    expected = [(reg, a, c, tz) for reg, areas in STRUCTURE for a, c, tz in areas]
    for i, (want, got) in enumerate(zip(expected, groups)):
        if (want[0], want[1]) != (got[0], got[1]):
            errors.append(f"line {got[2][0]['line']}: expected area {want[1]!r} of region {want[0]!r} "
                          f"here, found {got[1]!r} of {got[0]!r} (areas missing, split or out of order)")
            return groups
    if len(groups) != len(expected):
        errors.append(f"{len(groups)} areas in the file, expected {len(expected)}")
        return groups
    for (reg, area, count, tz), (_, _, members) in zip(expected, groups):
        first = members[0]["line"]
        if len(members) != count:
            errors.append(f"line {first}: area {area!r} has {len(members)} places, expected {count}")
        for m in members:
            if m["tz"] != tz:
                errors.append(f"line {m['line']}: time zone {m['tz']} in area {area!r}, expected {tz}")
        for a, b in zip(members, members[1:]):
            if not a["place"].encode() < b["place"].encode():
                errors.append(f"line {b['line']}: {b['place']!r} must come after {a['place']!r} "
                              f"(byte order within an area, no repeats)")
        split = re.fullmatch(r".* ([A-Z])-([A-Z])", area)
        if split:
            lo, hi = split.groups()
            letters = [m["place"][0].upper() for m in members if m["place"]]
            if letters and (letters[0] != lo or letters[-1] != hi
                            or any(not lo <= c <= hi for c in letters)):
                errors.append(f"line {first}: the places of {area!r} must run from {lo} to {hi}")
    def county(area):  # "Lawrence B-N" -> "Lawrence"
        return re.sub(r" [A-Z]-[A-Z]$", "", area)
    for reg, areas in STRUCTURE:
        if reg != f"{county(areas[0][0])} - {county(areas[-1][0])}":
            errors.append(f"region {reg!r} must be named after its first and last area")
    return groups


def c_string(s):
    return '"' + s + '"'


def emit(groups, out_dir):
    os.makedirs(os.path.join(out_dir, "places"), exist_ok=True)
    places = [m for _, _, members in groups for m in members]
    header = f"""// Generated from data/places.csv by tools/gen_places.py. Do not edit.
#pragma once

namespace places {{

constexpr int REGION_COUNT = {len(STRUCTURE)};
constexpr int AREA_COUNT = {len(groups)};
constexpr int PLACE_COUNT = {len(places)};

}}  // namespace places
"""
    lines = ["// Generated from data/places.csv by tools/gen_places.py. Do not edit.",
             '#include "places/places_db.h"', "", "namespace places {", "",
             "namespace {", "", "const Place place_rows[PLACE_COUNT] = {"]
    for m in places:
        lines.append(f"    {{{c_string(m['place'])}, {m['lat']}, {m['lon']}}},")
    lines += ["};", "", "const Area area_rows[AREA_COUNT] = {"]
    first = 0
    for _, area, members in groups:
        lines.append(f"    {{{c_string(area)}, place_rows + {first}, {len(members)}, {members[0]['tz']}}},")
        first += len(members)
    lines += ["};", "", "}  // namespace", "",
              "const std::array<Region, REGION_COUNT> state_regions = {{"]
    first = 0
    for reg, areas in STRUCTURE:
        lines.append(f"    {{{c_string(reg)}, area_rows + {first}, {len(areas)}}},")
        first += len(areas)
    lines += ["}};", "", "}  // namespace places", ""]
    write_file(os.path.join(out_dir, "places", "places_table.h"), header)
    write_file(os.path.join(out_dir, "places", "places_table.cpp"), "\n".join(lines))


def write_file(path, text):
    with open(path, "w") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        print("usage: gen_places.py PLACES_CSV OUT_DIR", file=sys.stderr)
        return 2
    path, out_dir = sys.argv[1], sys.argv[2]
    errors = []
    rows = read_rows(path, errors)
    groups = check_structure(rows, errors) if rows else []
    if errors:
        print(f"{path}: the places table breaks its structure:", file=sys.stderr)
        for e in errors:
            print(f"  {path}:{e}", file=sys.stderr)
        return 1
    emit(groups, out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
