#!/usr/bin/env bash
# The bash completion of quillfin-report loads in a plain bash and completes
# the commands, their options, the options' fixed values and file names.
# completion_test.sh COMPLETION_FILE QUILLFIN_REPORT
set -uo pipefail
completion=$1
PATH="$(cd "$(dirname "$2")" && pwd):$PATH"
failed=0

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: the completion file does not load"; exit 1; }
[[ $(complete -p quillfin-report) == *"-F _quillfin_report"* ]] || { echo "FAIL: not registered"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" && touch june.png july.png notes.txt

# What completing the line gives (the cursor at its end), sorted, one line.
complete_line() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quillfin_report
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ *$//'
}

while IFS='|' read -r line expected; do
  got=$(complete_line "$line")
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line' completes to '$got', not '$expected'"
    failed=1
  fi
done <<'CASES'
quillfin-report |best chart curve events places print
quillfin-report c|chart curve
quillfin-report --v|--version
quillfin-report events --f|--format
quillfin-report events --format |csv json text
quillfin-report places --format j|json
quillfin-report --help chart --adapter |cga ega vga
quillfin-report chart --no-s|--no-species
quillfin-report chart --no-species --pn|--png
quillfin-report chart --png j|july.png june.png
quillfin-report print --output n|notes.txt
quillfin-report events --date |
quillfin-report events --lat|--lat --latitude
quillfin-report chart --zone Asia/Kathm|Asia/Kathmandu
quillfin-report events --city |
quillfin-report best --all|--all-places
quillfin-report best --ics n|notes.txt
quillfin-report best --days |
quillfin-report nonsense --|
CASES
exit $failed
