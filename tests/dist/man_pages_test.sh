#!/usr/bin/env bash
# The manual pages render without a warning, and their OPTIONS entries are
# the option lines of the programs' own --help (a command's options for
# quillfin-report), written the same: each line of the help, up to its
# description ("--format text|json|csv"), is an entry of the page, and each
# entry of the page is a line of some help. Every help fits 80 columns.
# man_pages_test.sh MANUAL_DIR QUILLFIN QUILLFIN_REPORT
set -uo pipefail
export LC_ALL=C.UTF-8
man_dir=$1 quillfin=$2 report=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for page in quillfin quillfin-report; do
  warnings=$(groff -man -ww -z -t "$man_dir/$page.1" 2>&1)
  [[ -z $warnings ]] || fail "$page(1) renders with warnings: $warnings"
  # The words a reader sees, to look options up in.
  text=$(groff -man -Tutf8 -P -cbou -rLL=200n "$man_dir/$page.1" 2>/dev/null | sed 's/‐/-/g')
  [[ -n $text ]] || fail "$page(1) renders empty"
  declare -g "text_${page//-/_}=$text"
  # The entries of OPTIONS: the lines at the entries' indent that start
  # with a dash.
  entries=$(sed -n '/^OPTIONS$/,/^[A-Z]/ s/^       \(-.*[^ ]\) *$/\1/p' <<<"$text")
  [[ -n $entries ]] || fail "$page(1) has no OPTIONS entries"
  declare -g "entries_${page//-/_}=$entries"
done

# The option lines of a --help text, up to the description:
# "  --format text|json|csv    output format" gives "--format text|json|csv".
option_lines() { sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/  .*//'; }

check() {  # check PAGE_ENTRIES WHAT HELP_TEXT
  local entries=$1 what=$2 line
  [[ -n $(option_lines <<<"$3") ]] || fail "$what: the help lists no options"
  # And the help fits a terminal of 80 columns.
  [[ -z $(awk 'length > 79' <<<"$3") ]] || fail "$what: help lines longer than 79: $(awk 'length > 79' <<<"$3")"
  while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$entries" || fail "$what: the help's \"$line\" is no entry of the page"
  done < <(option_lines <<<"$3")
}

help=$("$quillfin" --help)
check "$entries_quillfin" "quillfin(1)" "$help"
all_help=$help

help=$("$report" --help)
check "$entries_quillfin_report" "quillfin-report(1)" "$help"
all_report_help=$help
commands=$(sed -n '/^Commands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help")
[[ -n $commands ]] || fail "quillfin-report --help lists no commands"
for command in $commands; do
  grep -qF -- "quillfin-report $command" <<<"$text_quillfin_report" || fail "quillfin-report(1): the command $command is missing"
  help=$("$report" "$command" --help)
  check "$entries_quillfin_report" "quillfin-report(1), $command" "$help"
  all_report_help+=$'\n'$help
done

# And the other way: the page tells no option the programs do not have.
reverse() {  # reverse PAGE_ENTRIES WHAT ALL_HELP
  local entry
  while IFS= read -r entry; do
    grep -qxF -- "$entry" <(option_lines <<<"$3") || fail "$2: the entry \"$entry\" is in no --help"
  done <<<"$1"
}
reverse "$entries_quillfin" "quillfin(1)" "$all_help"
reverse "$entries_quillfin_report" "quillfin-report(1)" "$all_report_help"

exit $failed
