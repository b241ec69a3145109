#!/usr/bin/env bash
# The window as a user has it: the real program on a display, keys sent by
# xdotool, and the whole process's CPU time (utime + stime, every thread)
# for each step, with its peak resident memory (VmHWM). A step of the
# chart's cursor (Left), a move of the main menu's highlight (Down), and a
# blink: the location menu's blinking arrow, the date dialog's cursor.
# At the window's first size on a 1920x1200 screen (1440x1080) and at
# 720x540. The display is an Xvfb of the run's own ($DISPLAY is left
# alone, so that nothing on it is disturbed); without Xvfb or xdotool the
# measure is skipped, saying why.
#
#   bench/window_process_bench.sh [build]   (make bench runs it)
set -euo pipefail
build=${1:-build}
program=$build/src/app/quillfin
steps=${STEPS:-200}
for tool in Xvfb xdotool; do
  if ! command -v $tool >/dev/null; then
    echo "window_process_bench: skipped: $tool is not installed (apt-get install xvfb xdotool)"
    exit 0
  fi
done
[ -x "$program" ] || { echo "window_process_bench: $program is not built" >&2; exit 1; }
program=$(realpath "$program")

work=$(mktemp -d)
xvfb=
quillfin=
finish() {
  [ -n "$quillfin" ] && kill "$quillfin" 2>/dev/null && wait "$quillfin" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Xvfb on the first free display, which it writes to the pipe when ready.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <"$work/displayfd" || { echo "window_process_bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number

tick=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$quillfin/stat"; }
# milliseconds of CPU a step: ticks over steps
per_step() { awk -v t="$1" -v n="$2" -v hz="$tick" 'BEGIN { printf "%.2f", t * 1000 / hz / n }'; }

# measure SIZE WHAT: the program started afresh in its own directory.
measure() {
  local size=$1 what=$2 window before after n
  mkdir -p "$work/run" && rm -f "$work/run/userpro.fil"
  (cd "$work/run" && exec env SDL_AUDIODRIVER=dummy "$program" --window 2>/dev/null) &
  quillfin=$!
  window=
  for ((i = 0; i < 100; i++)); do
    kill -0 "$quillfin" 2>/dev/null || { echo "window_process_bench: the program ended before its window opened" >&2; exit 1; }
    window=$(xdotool search --name '^Quillfin$' 2>/dev/null | head -1) || true
    [ -z "$window" ] || break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "window_process_bench: no window within 10 s" >&2; kill "$quillfin"; exit 1; }
  sleep 1
  [ "$size" = first ] || { xdotool windowsize "$window" ${size%x*} ${size#*x}; sleep 0.5; }
  xdotool windowfocus "$window"
  sleep 0.3
  case $what in
    chart | menu)
      local key=Down
      if [ "$what" = chart ]; then xdotool key c; sleep 2.5; key=Left; fi
      before=$(cpu_ticks)
      for ((i = 0; i < steps / 20; i++)); do xdotool key --delay 40 $(printf "$key %.0s" $(seq 20)); done
      sleep 0.5
      after=$(cpu_ticks)
      n=$steps ;;
    blink-arrow | blink-cursor)
      # The arrow's cells turn every 16 frames of the VGA's 70 Hz, the cursor every 8.
      local frames=16
      if [ "$what" = blink-cursor ]; then xdotool key b; frames=8; else xdotool key a; fi
      sleep 1
      before=$(cpu_ticks)
      sleep 10
      after=$(cpu_ticks)
      n=$(awk -v f=$frames 'BEGIN { printf "%d", 10 * 70.086 / f }') ;;
  esac
  local geometry hwm threads
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  hwm=$(awk '/VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$quillfin/status")
  threads=$(awk '/Threads/ { print $2 }' "/proc/$quillfin/status")
  kill -TERM "$quillfin"
  wait "$quillfin" || true
  quillfin=
  printf "%-12s %-10s %8s ms %10s %8s\n" "$what" "$geometry" "$(per_step $((after - before)) $n)" "$hwm" "$threads"
}

echo "window_process_bench: CPU of the whole process a step ($steps steps; a blink over 10 s), on an Xvfb"
printf "%-12s %-10s %11s %10s %8s\n" what window "CPU a step" VmHWM threads
for size in first 720x540; do
  for what in chart menu blink-arrow blink-cursor; do measure $size $what; done
done
