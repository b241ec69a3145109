#!/usr/bin/env bash
# Accuracy of the engine's rise and set times: every day of a year at a
# place, from quillfin-report, against PyEphem (horizon -0:34, no
# refraction model beyond it, topocentric Moon) and against the US Naval
# Observatory's table for 29 N 81 W in 2019. Prints the median and worst
# difference in minutes per kind of event.
# Usage: report-accuracy.sh [--check] [build]
# With --check (as make test runs it) the exit status is 1 when a worst
# sunrise or sunset is more than 1 minute off, or a worst moonrise or moonset
# more than 2.5 minutes.
set -euo pipefail
limits=()
if [ "${1:-}" = "--check" ]; then
  limits=(--max-sun 1 --max-moon 2.5)
  shift
fi
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
report="$build/src/app/quillfin-report"
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Our events of every day of a year: the selected date is the second of the
# four days a call prints.
our_year() {  # lat lon tz year out
  local lat=$1 lon=$2 tz=$3 year=$4 out=$5
  local day="$year-01-01" last="$year-12-31"
  : > "$out"
  while :; do
    "$report" events --lat "$lat" --lon "$lon" --tz "$tz" --date "$day" --format csv | sed -n 3p >> "$out"
    [ "$day" = "$last" ] && break
    day=$(date -u -d "$day + 1 day" +%F)
  done
}

# The three years at once; each writes its own file.
our_year 4422 10021 6 1994 "$work/pierre.csv" & pierre=$!
our_year 4405 10314 7 1994 "$work/rapid_city.csv" & rapid_city=$!
our_year 2900 8100 5 2019 "$work/usno.csv" & usno=$!
wait "$pierre"; wait "$rapid_city"; wait "$usno"

status=0
"$python" "$here/accuracy.py" --ours "$work/pierre.csv" --tz 6 --ephem 44.3667 -100.35 1994 \
  --label "Pierre (44 22 N, 100 21 W), 1994, against PyEphem" "${limits[@]}" || status=1
"$python" "$here/accuracy.py" --ours "$work/rapid_city.csv" --tz 7 --ephem 44.0833 -103.2333 1994 \
  --label "Rapid City (44 05 N, 103 14 W), 1994, against PyEphem" "${limits[@]}" || status=1
"$python" "$here/accuracy.py" --ours "$work/usno.csv" --tz 5 --usno "$root/data/usno_riseset_29n81w_2019.txt" \
  --label "29 N 81 W, 2019, against the US Naval Observatory" "${limits[@]}" || status=1
exit "$status"
