#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzzing build at the same time, each for
# FUZZ_SECONDS (default 60), starting from its seeds in fuzz/<target>/ and
# the corpus earlier runs of this build found. A crash, a sanitizer report or
# a hang fails the run; the input that caused it is kept in
# <build>/fuzz-crashes/ and its report printed.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
mkdir -p "$build/fuzz-corpus" "$build/fuzz-crashes" "$build/fuzz-logs"

targets=()
for t in "$build"/fuzz/fuzz_*; do
  [ -x "$t" ] && targets+=("$(basename "$t")")
done
[ ${#targets[@]} -gt 0 ] || { echo "run-fuzz: no fuzz targets in $build/fuzz" >&2; exit 1; }

pids=()
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  # Each target runs in a directory of its own: the command-line target
  # writes the files its jobs make there.
  work=$(mktemp -d "$build/fuzz-logs/$name.XXXXXX")
  ( cd "$work" && exec "$build/fuzz/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
      -print_final_stats=1 -close_fd_mask=3 -artifact_prefix="$build/fuzz-crashes/$name-" \
      "$corpus" "$root/fuzz/$name" ) >"$build/fuzz-logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]#fuzz_}
  log="$build/fuzz-logs/$name.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "run-fuzz: $name: ${runs:-?} runs in ${seconds} s, $cov, no crash"
  else
    failed=1
    echo "run-fuzz: $name FAILED, from $log:" >&2
    grep -E -A40 'ERROR:|runtime error|SUMMARY' "$log" | head -80 >&2 || tail -40 "$log" >&2
  fi
done
exit $failed
