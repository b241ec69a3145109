#!/usr/bin/env bash
# Accuracy of the engine's rise and set times: every day of a year at a
# place, from quillfin-report, against PyEphem (horizon -0:34, no
# refraction model beyond it, topocentric Moon) and against the US Naval
# Observatory's table for 29 N 81 W in 2019; and every day of 2026 at world
# cities from 55 S to 70 N, both hemispheres, zones of half and quarter
# hours and both sides of the date line, each on its zone's clock, against
# PyEphem's places of the Sun and Moon (the Sun's upper limb at -0:34, the
# Moon's at -0:50, where the engine puts it; the README says why). Prints
# the median and worst difference in minutes per kind of event.
# Usage: report-accuracy.sh [--check] [--standard-moon] [build]
# With --check (as make test runs it) the exit status is 1 when a worst
# sunrise or sunset is more than 1 minute off, or a worst moonrise or moonset
# more than 2.5 minutes. --standard-moon compares the world's Moon with the
# standard horizon of -0:34 instead, without a limit for it.
set -euo pipefail
limits=()
if [ "${1:-}" = "--check" ]; then
  limits=(--max-sun 1 --max-moon 2.5)
  shift
fi
moon_horizon=-0:50
world_limits=("${limits[@]}")
if [ "${1:-}" = "--standard-moon" ]; then
  moon_horizon=-0:34
  [ ${#limits[@]} -gt 0 ] && world_limits=(--max-sun 1)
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

# The same on a zone's clock, for a place by decimal degrees.
our_world_year() {  # latitude longitude zone year out
  local lat=$1 lon=$2 zone=$3 year=$4 out=$5
  local day="$year-01-01" last="$year-12-31"
  : > "$out"
  while :; do
    "$report" events --latitude "$lat" --longitude "$lon" --zone "$zone" --date "$day" --format csv |
      sed -n 3p >> "$out"
    [ "$day" = "$last" ] && break
    day=$(date -u -d "$day + 1 day" +%F)
  done
}

# The world's cities: name, latitude, longitude (decimal degrees, east
# positive, whole minutes of arc so that both sides see the same place),
# zone.
world_cities=(
  "Ushuaia|-54.8|-68.3|America/Argentina/Ushuaia"
  "Cape Town|-33.9|18.4|Africa/Johannesburg"
  "Adelaide|-34.9|138.6|Australia/Adelaide"
  "Chatham Islands|-43.95|-176.55|Pacific/Chatham"
  "Auckland|-36.85|174.75|Pacific/Auckland"
  "Apia|-13.85|-171.75|Pacific/Apia"
  "Honolulu|21.3|-157.85|Pacific/Honolulu"
  "Quito|-0.2|-78.5|America/Guayaquil"
  "Mumbai|19.1|72.9|Asia/Kolkata"
  "Kathmandu|27.7|85.3|Asia/Kathmandu"
  "Berlin|52.5|13.4|Europe/Berlin"
  "Reykjavik|64.15|-21.95|Atlantic/Reykjavik"
  "Tromso|69.65|18.95|Europe/Oslo"
)

# The years at once; each writes its own file.
our_year 4422 10021 6 1994 "$work/pierre.csv" & pierre=$!
our_year 4405 10314 7 1994 "$work/rapid_city.csv" & rapid_city=$!
our_year 2900 8100 5 2019 "$work/usno.csv" & usno=$!
world_jobs=()
i=0
for city in "${world_cities[@]}"; do
  IFS='|' read -r _ lat lon zone <<< "$city"
  our_world_year "$lat" "$lon" "$zone" 2026 "$work/world$i.csv" &
  world_jobs+=($!)
  i=$((i + 1))
done
wait "$pierre"; wait "$rapid_city"; wait "$usno"
for job in "${world_jobs[@]}"; do wait "$job"; done

status=0
"$python" "$here/accuracy.py" --ours "$work/pierre.csv" --tz 6 --ephem 44.3667 -100.35 1994 \
  --label "Pierre (44 22 N, 100 21 W), 1994, against PyEphem" "${limits[@]}" || status=1
"$python" "$here/accuracy.py" --ours "$work/rapid_city.csv" --tz 7 --ephem 44.0833 -103.2333 1994 \
  --label "Rapid City (44 05 N, 103 14 W), 1994, against PyEphem" "${limits[@]}" || status=1
"$python" "$here/accuracy.py" --ours "$work/usno.csv" --tz 5 --usno "$root/data/usno_riseset_29n81w_2019.txt" \
  --label "29 N 81 W, 2019, against the US Naval Observatory" "${limits[@]}" || status=1
# The world's comparisons at once, each into its own file, shown in order.
i=0
compare_jobs=()
for city in "${world_cities[@]}"; do
  IFS='|' read -r name lat lon zone <<< "$city"
  "$python" "$here/accuracy.py" --ours "$work/world$i.csv" --zone "$zone" --scan "$lat" "$lon" 2026 \
    --moon-horizon="$moon_horizon" "${world_limits[@]}" \
    --label "$name ($lat, $lon), 2026, on the clock of $zone, against PyEphem's places" \
    > "$work/world$i.txt" 2>&1 &
  compare_jobs+=($!)
  i=$((i + 1))
done
for i in "${!compare_jobs[@]}"; do
  wait "${compare_jobs[$i]}" || status=1
  cat "$work/world$i.txt"
done
exit "$status"
