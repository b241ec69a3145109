#!/usr/bin/env bash
# Regenerates the checked-in golden files on purpose: the chart images of
# tests/chart/golden/. Look at the new images (and git diff --stat) before
# committing them.
set -euo pipefail
build=${1:-build}
QUILLFIN_REGEN_GOLDEN=1 "$build/tests/test_chart" --gtest_filter='ChartGolden.*'
git status --short tests/chart/golden
