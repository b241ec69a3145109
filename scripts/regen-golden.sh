#!/usr/bin/env bash
# Regenerates the checked-in golden files on purpose: the chart images of
# tests/chart/golden/, written by quillfin-report chart (the interactive
# chart's own drawing). Look at the new images (and git diff --stat) before
# committing them.
set -euo pipefail
build=${1:-build}
report="$build/src/app/quillfin-report"
golden=tests/chart/golden
for adapter in vga ega cga; do
  "$report" chart --place Pierre --date 1994-01-02 --adapter "$adapter" \
    --png "$golden/pierre_1994-01-02_$adapter.png"
done
"$report" chart --place "Rapid City" --date 1994-07-02 --adapter vga \
  --png "$golden/rapid_city_1994-07-02_vga.png"
git status --short "$golden"
