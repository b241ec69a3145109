#!/usr/bin/env bash
# The manual pages render without a warning, and each tells every option the
# programs' own --help lists (a command's options for quillfin-report).
# man_pages_test.sh MANUAL_DIR QUILLFIN QUILLFIN_REPORT
set -uo pipefail
man_dir=$1 quillfin=$2 report=$3
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for page in quillfin quillfin-report; do
  warnings=$(groff -man -ww -z -t "$man_dir/$page.1" 2>&1)
  [[ -z $warnings ]] || fail "$page(1) renders with warnings: $warnings"
  # The words a reader sees, to look options up in.
  text=$(groff -man -Tutf8 -P -cbou "$man_dir/$page.1" 2>/dev/null | sed 's/‐/-/g')
  [[ -n $text ]] || fail "$page(1) renders empty"
  declare -g "text_${page//-/_}=$text"
done

# Options of a --help text: "  -h,--help ..." gives --help.
options_of() { grep -oE -- '^ +(-[a-z],)?--[a-z][a-z-]*' | sed 's/.*,//; s/^ *//'; }

check() {  # check PAGE_TEXT WHAT OPTION...
  local text=$1 what=$2
  shift 2
  for option in "$@"; do
    grep -qF -- "$option" <<<"$text" || fail "$what: $option is missing"
  done
}

check "$text_quillfin" "quillfin(1)" $("$quillfin" --help | options_of)
commands=$("$report" --help | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p')
[[ -n $commands ]] || fail "quillfin-report --help lists no commands"
for command in $commands; do
  check "$text_quillfin_report" "quillfin-report(1)" "quillfin-report $command"
  check "$text_quillfin_report" "quillfin-report(1), $command" $("$report" "$command" --help | options_of)
done

exit $failed
