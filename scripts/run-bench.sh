#!/usr/bin/env bash
# Runs every benchmark of a build, then the accuracy report where there is one.
set -euo pipefail
build=${1:-build}
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  case "$(basename "$b")" in
    # A program of its own (the real program in a pseudo-terminal): its
    # table is Markdown.
    bench_terminal_process) "$b" ;;
    *) "$b" --benchmark_counters_tabular=true ;;
  esac
done
# Measures of the real program, which start it themselves.
for s in bench/*_bench.sh; do
  [ -x "$s" ] || continue
  echo "== $(basename "$s" .sh)"
  "$s" "$build"
done
for r in scripts/report-*.sh; do
  [ -x "$r" ] || continue
  echo "== $(basename "$r")"
  "$r" "$build"
done
