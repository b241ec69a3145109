#!/usr/bin/env python3
"""quillfin-report best --ics, read back by Python's icalendar (an
independent parser) and checked event by event against best --format json.

best_calendar_test.py QUILLFIN_REPORT
"""
import datetime
import json
import os
import subprocess
import sys
import tempfile

import icalendar

report = sys.argv[1]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(*args):
    done = subprocess.run([report, *args], capture_output=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
    if done.returncode != 0:
        fail(f"{args}: exit {done.returncode}: {done.stderr.decode()}")
    return done.stdout


# A spring month with the start of daylight time (3 April 1994) at Pierre,
# 6 hours behind Greenwich.
place = ["--place", "Pierre"]
days = ["--from", "1994-03-20", "--days", "31"]
MIN_VALUE = 55.0
TZ = 6

best = json.loads(run("best", *place, *days, "--format", "json"))

with tempfile.TemporaryDirectory() as scratch:
    path = os.path.join(scratch, "best.ics")
    run("best", *place, *days, "--ics", path, "--min-value", str(MIN_VALUE))
    raw = open(path, "rb").read()
    run("best", *place, *days, "--ics", path, "--min-value", str(MIN_VALUE))
    again = open(path, "rb").read()

# Lines end with CRLF and none is longer than 75 octets.
lines = raw.split(b"\r\n")
if lines[-1] != b"":
    fail("the file does not end with CRLF")
for line in lines:
    if len(line) > 75:
        fail(f"a line of {len(line)} octets: {line!r}")
    if b"\n" in line or b"\r" in line:
        fail(f"a bare line break in {line!r}")

calendar = icalendar.Calendar.from_ical(raw)
if calendar.get("VERSION") != "2.0":
    fail("VERSION is not 2.0")
if not str(calendar.get("PRODID", "")).startswith("-//Quillfin//"):
    fail("no PRODID of ours")
if str(calendar.get("X-WR-CALNAME")) != "Quillfin best hours: Pierre":
    fail(f"X-WR-CALNAME is {calendar.get('X-WR-CALNAME')!r}")

utc = datetime.timezone.utc


def column_utc(chart_date, column):
    """Column 1 of a chart is 16:00 standard time of the day before its date."""
    d = datetime.date.fromisoformat(chart_date) - datetime.timedelta(days=1)
    start = datetime.datetime(d.year, d.month, d.day, 16, tzinfo=utc) + datetime.timedelta(hours=TZ)
    return start + datetime.timedelta(minutes=6 * (column - 1))


expected = {}
for day in best["days"]:
    for p in day["periods"]:
        if abs(p["value"] - MIN_VALUE) < 0.06:
            continue  # too near the threshold to tell from the rounded value
        if p["value"] >= MIN_VALUE:
            expected[column_utc(day["chart_date"], p["peak_column"])] = (day, p)

events = [c for c in calendar.walk("VEVENT")]
seen_uids = set()
checked = 0
for event in events:
    uid = str(event["UID"])
    if uid in seen_uids:
        fail(f"UID {uid} twice")
    seen_uids.add(uid)
    if "DTSTAMP" not in event:
        fail(f"{uid} has no DTSTAMP")
    start = event.decoded("DTSTART")
    end = event.decoded("DTEND")
    matches = [k for k, (day, p) in expected.items()
               if column_utc(day["chart_date"], p["start_column"]) == start]
    if len(matches) != 1:
        if any(abs(p["value"] - MIN_VALUE) < 0.06 for d in best["days"] for p in d["periods"]
               if column_utc(d["chart_date"], p["start_column"]) == start):
            continue
        fail(f"{uid}: no period of best starts at {start}")
        continue
    day, p = expected.pop(matches[0])
    checked += 1
    if end != column_utc(day["chart_date"], p["end_column"] + 1):
        fail(f"{uid}: ends {end}, best's period at {p['end']}")
    if start.tzinfo is None or start.utcoffset() != datetime.timedelta(0):
        fail(f"{uid}: DTSTART not in UTC")
    summary = str(event["SUMMARY"])
    # "Best hours 65: sunrise": the peak to the unit (best's JSON has it to 0.1)
    head, _, causes = summary.partition(": ")
    if not head.startswith("Best hours ") or abs(float(head.split()[-1]) - p["value"]) > 0.55:
        fail(f"{uid}: summary {summary!r} does not give the value {p['value']}")
    if causes != " and ".join(c["cause"] for c in p["causes"]).replace(" and ", ", ", len(p["causes"]) - 2):
        fail(f"{uid}: summary {summary!r} does not give the causes {p['causes']}")
    description = str(event["DESCRIPTION"])
    for key in ("sunrise", "sunset", "moonrise", "moonset"):
        shown = day[key] if day[key] is not None else "none"
        if f"{key} {shown}" not in description.lower():
            fail(f"{uid}: description {description!r} lacks {key} {shown}")

if expected:
    fail(f"{len(expected)} periods at or above {MIN_VALUE} have no event, the first at {min(expected)}")
if checked < 20:
    fail(f"only {checked} events checked")

# Made again, the file has the same events under the same UIDs.
uids_again = [str(e["UID"]) for e in icalendar.Calendar.from_ical(again).walk("VEVENT")]
if uids_again != [str(e["UID"]) for e in events]:
    fail("the UIDs change when the file is made again")

print(f"{checked} events checked")
sys.exit(1 if failures else 0)
