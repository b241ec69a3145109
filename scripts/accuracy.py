#!/usr/bin/python3
"""Compares quillfin's rise and set times with reference times.

Input: rows of `quillfin-report events --format csv` (date, sunrise, sunset,
moonrise, moonset in local clock hours, illumination, nearness, dst) in the
file given with --ours, for a place --tz hours behind Greenwich (with the US
daylight rule) or keeping the clock of an IANA zone (--zone, read through
Python's own zoneinfo and the system's tzdata). References either
from PyEphem (--ephem LAT LON YEAR: degrees, east positive) or from a US
Naval Observatory table (--usno FILE). Prints the median and the worst
difference in minutes per kind of event, and how many events were paired.
With --max-sun and --max-moon it is a check as well: a worst difference
beyond them is named on stderr and the exit status is 1.
"""
import argparse
import bisect
import datetime as dt
import statistics
import sys

UTC = dt.timezone.utc
KINDS = ("sunrise", "sunset", "moonrise", "moonset")
# An event of ours and a reference event further apart than this are not the
# same event (the Moon's events come about 50 minutes later each day).
PAIRING_LIMIT_MINUTES = 120


def hours_behind(zone, date):
    """Hours behind Greenwich of a zone's clock on a day, as the engine takes
    it: the offset in force at 16:00 of that day."""
    from zoneinfo import ZoneInfo

    at = dt.datetime.fromisoformat(date).replace(hour=16, tzinfo=ZoneInfo(zone))
    return -at.utcoffset().total_seconds() / 3600


def read_ours(path, tz, zone=None):
    events = {k: [] for k in KINDS}
    with open(path) as f:
        for line in f:
            date, *times, _ill, _near, dst = line.strip().split(",")
            if zone:
                behind = hours_behind(zone, date)
            else:
                behind = tz - (1 if dst == "1" else 0)
            midnight = dt.datetime.fromisoformat(date).replace(tzinfo=UTC)
            for kind, hours in zip(KINDS, times):
                # Empty, or a word in place of the time (a body up or down
                # all day): the day has no such event.
                try:
                    value = float(hours)
                except ValueError:
                    continue
                events[kind].append(midnight + dt.timedelta(hours=value + behind))
    return events


def ephem_events(lat, lon, year):
    import ephem

    obs = ephem.Observer()
    obs.lat, obs.lon = str(lat), str(lon)
    obs.elevation = 0
    obs.pressure = 0
    obs.horizon = "-0:34"
    start = ephem.Date(dt.datetime(year - 1, 12, 30))
    end = ephem.Date(dt.datetime(year + 1, 1, 3))
    events = {k: [] for k in KINDS}
    for name, body in (("sun", ephem.Sun()), ("moon", ephem.Moon())):
        for kind, step in (("rise", obs.next_rising), ("set", obs.next_setting)):
            t = start
            while True:
                try:
                    t = step(body, start=t)
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    t = ephem.Date(t + 1)
                    continue
                if t > end:
                    break
                events[name + kind].append(ephem.Date(t).datetime().replace(tzinfo=UTC))
                t = ephem.Date(t + ephem.minute)
    return events


def scanned_events(lat, lon, year, moon_horizon):
    """Rises and sets from PyEphem's places of the bodies alone: the upper
    limb's altitude every 10 minutes, each crossing of the horizon found to a
    second. It serves where PyEphem's own search does not come back (the
    Moon near 70 degrees) and takes the Moon's horizon as given (the Sun's
    is -0:34)."""
    import ephem

    obs = ephem.Observer()
    obs.lat, obs.lon = str(lat), str(lon)
    obs.elevation = 0
    obs.pressure = 0
    start = dt.datetime(year - 1, 12, 30, tzinfo=UTC)
    end = dt.datetime(year + 1, 1, 3, tzinfo=UTC)
    events = {k: [] for k in KINDS}
    for name, body, horizon in (("sun", ephem.Sun(), ephem.degrees("-0:34")),
                                ("moon", ephem.Moon(), ephem.degrees(moon_horizon))):
        def height(t):
            obs.date = ephem.Date(t.replace(tzinfo=None))
            body.compute(obs)
            return body.alt + body.radius - horizon

        step = dt.timedelta(minutes=10)
        t, h = start, height(start)
        while t < end:
            t2 = t + step
            h2 = height(t2)
            if (h < 0) != (h2 < 0):
                lo, hi, hlo = t, t2, h
                while hi - lo > dt.timedelta(seconds=1):
                    mid = lo + (hi - lo) / 2
                    hm = height(mid)
                    if (hm < 0) == (hlo < 0):
                        lo, hlo = mid, hm
                    else:
                        hi = mid
                events[name + ("rise" if h < 0 else "set")].append(lo + (hi - lo) / 2)
            t, h = t2, h2
    return events


def usno_events(path):
    events = {k: [] for k in KINDS}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 5:
                continue
            body, _, _, when, rs = parts
            kind = body.lower() + ("rise" if rs == "r" else "set")
            events[kind].append(dt.datetime.strptime(when, "%Y-%m-%dT%H:%MZ").replace(tzinfo=UTC))
    return events


def compare(ours, reference, label):
    """Prints the table and returns the worst difference per kind of event."""
    print(f"{label}")
    worst_of = {}
    # unpaired: our events without a reference event near them; missed:
    # reference events within our span that none of ours is near.
    print(f"  {'event':<9} {'paired':>7} {'unpaired':>9} {'missed':>7} {'median min':>11} "
          f"{'worst min':>10}")
    for kind in KINDS:
        ref = sorted(reference[kind])
        diffs, unpaired = [], 0
        for t in ours[kind]:
            i = bisect.bisect_left(ref, t)
            near = [ref[j] for j in (i - 1, i) if 0 <= j < len(ref)]
            best = min((abs((t - r).total_seconds()) / 60 for r in near), default=None)
            if best is None or best > PAIRING_LIMIT_MINUTES:
                unpaired += 1
            else:
                diffs.append(best)
        mine = sorted(ours[kind])
        missed = 0
        for r in ref:
            if not mine or r < mine[0] or r > mine[-1]:
                continue
            i = bisect.bisect_left(mine, r)
            near = [mine[j] for j in (i - 1, i) if 0 <= j < len(mine)]
            if min(abs((r - t).total_seconds()) / 60 for t in near) > PAIRING_LIMIT_MINUTES:
                missed += 1
        worst_of[kind] = max(diffs) if diffs else None
        median = f"{statistics.median(diffs):.2f}" if diffs else "-"
        worst = f"{max(diffs):.2f}" if diffs else "-"
        print(f"  {kind:<9} {len(diffs):>7} {unpaired:>9} {missed:>7} {median:>11} {worst:>10}")
    return worst_of


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--ours", required=True)
    p.add_argument("--tz", type=int)
    p.add_argument("--zone", help="an IANA zone, instead of --tz")
    p.add_argument("--label", required=True)
    p.add_argument("--ephem", nargs=3, type=float, metavar=("LAT", "LON", "YEAR"))
    p.add_argument("--usno")
    p.add_argument("--scan", nargs=3, type=float, metavar=("LAT", "LON", "YEAR"),
                   help="PyEphem's places, the horizon crossings found by a scan")
    p.add_argument("--moon-horizon", default="-0:34",
                   help="the Moon's upper limb at rising and setting, for --scan")
    p.add_argument("--max-sun", type=float, help="fail when a sunrise or sunset is further off (minutes)")
    p.add_argument("--max-moon", type=float, help="fail when a moonrise or moonset is further off")
    a = p.parse_args()
    if (a.tz is None) == (a.zone is None):
        sys.exit("accuracy.py: give --tz or --zone")
    ours = read_ours(a.ours, a.tz, a.zone)
    if a.ephem:
        reference = ephem_events(a.ephem[0], a.ephem[1], int(a.ephem[2]))
    elif a.scan:
        reference = scanned_events(a.scan[0], a.scan[1], int(a.scan[2]), a.moon_horizon)
    elif a.usno:
        reference = usno_events(a.usno)
    else:
        sys.exit("accuracy.py: give --ephem, --scan or --usno")
    worst_of = compare(ours, reference, a.label)
    limits = {"sun": a.max_sun, "moon": a.max_moon}
    failed = False
    for kind, worst in worst_of.items():
        limit = limits["sun" if kind.startswith("sun") else "moon"]
        if limit is None:
            continue
        if worst is None:
            print(f"{a.label}: no {kind} could be paired", file=sys.stderr)
            failed = True
        elif worst > limit:
            print(f"{a.label}: the worst {kind} is {worst:.2f} minutes off, more than {limit:g}",
                  file=sys.stderr)
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
