#!/usr/bin/env bash
# What scripts/install-deps.sh decides, run against fake dpkg-query, id, sudo
# and apt-get on a PATH of their own: nothing is installed. Each case sets who
# the user is, what sudo allows and whether there is a terminal, and checks
# the exit status, what apt-get was given and what the user was told.
# install_deps_test.sh INSTALL_DEPS_SCRIPT
set -uo pipefail
script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fakes=$scratch/bin
mkdir -p "$fakes"
for tool in bash sh env grep cat true; do ln -s "$(type -P "$tool")" "$fakes/$tool"; done

# dpkg-query: every package is installed but those listed in $FAKE_MISSING.
cat >"$fakes/dpkg-query" <<'FAKE'
#!/bin/bash
for p; do :; done
[[ " $FAKE_MISSING " == *" $p "* ]] && exit 1
printf 'install ok installed'
FAKE
# id: -u gives $FAKE_UID, -Gn $FAKE_GROUPS.
cat >"$fakes/id" <<'FAKE'
#!/bin/bash
case $1 in -u) echo "$FAKE_UID" ;; -Gn) echo "$FAKE_GROUPS" ;; esac
FAKE
# sudo as $FAKE_SUDO says: nopasswd runs anything; password refuses -n and
# runs a command after "asking" (a line in the log); refused asks and refuses.
cat >"$fakes/sudo" <<'FAKE'
#!/bin/bash
noninteractive=0
[[ $1 == -n ]] && { noninteractive=1; shift; }
if [[ $FAKE_SUDO != nopasswd ]]; then
  ((noninteractive)) && { echo "sudo: a password is required" >&2; exit 1; }
  echo "password asked" >>"$FAKE_LOG"
  [[ $FAKE_SUDO == refused ]] && { echo "user is not in the sudoers file." >&2; exit 1; }
fi
FAKE_UID=0 exec "$@"
FAKE
# apt-get: logs its arguments, the user it runs as and DEBIAN_FRONTEND.
cat >"$fakes/apt-get" <<'FAKE'
#!/bin/bash
echo "apt-get $* (uid ${FAKE_UID}, DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$FAKE_LOG"
FAKE
chmod +x "$fakes"/*

failed=0
# run NAME UID GROUPS SUDO(nopasswd|password|refused|none) TERMINAL(yes|no) MISSING...
run() {
  local name=$1 uid=$2 groups=$3 sudo=$4 terminal=$5
  shift 5
  rm -f "$scratch/log" "$scratch/said"
  touch "$scratch/log"
  [[ $sudo == none ]] && mv "$fakes/sudo" "$scratch/sudo.away"
  local environment=(env -i PATH="$fakes" FAKE_LOG="$scratch/log" FAKE_UID="$uid" FAKE_GROUPS="$groups"
    FAKE_SUDO="$sudo" FAKE_MISSING="$*")
  if [[ $terminal == yes ]]; then
    # A pseudo-terminal for its standard input and output.
    script -qec "$(printf '%q ' "${environment[@]}" bash "$script")" /dev/null </dev/null >"$scratch/said" 2>&1
  else
    "${environment[@]}" bash "$script" </dev/null >"$scratch/said" 2>&1
  fi
  status=$?
  [[ $sudo == none ]] && mv "$scratch/sudo.away" "$fakes/sudo"
  said=$(tr -d '\r' <"$scratch/said")
  log=$(cat "$scratch/log")
  case_name=$name
}
expect() {  # expect DESCRIPTION CONDITION...
  local what=$1
  shift
  "$@" || { echo "FAIL: $case_name: $what"; echo "  status $status; said: $said"; echo "  log: $log"; failed=1; }
}
has() { [[ $1 == *"$2"* ]]; }
lacks() { [[ $1 != *"$2"* ]]; }
# The list of what is missing comes before the line for an administrator.
told_admin() {
  has "$said" "install-deps: missing: $1" && has "$said" "    sudo apt-get install --no-install-recommends $1" &&
    [[ ${said%%missing:*} != *"sudo apt-get install"* ]]
}
installed_as_root() {
  [[ $log == *"apt-get update -qq (uid 0, DEBIAN_FRONTEND=noninteractive)"* ]] &&
    [[ $log == *"apt-get install -y -qq --no-install-recommends $1 (uid 0, DEBIAN_FRONTEND=noninteractive)"* ]]
}

run "everything there" 1000 "user" password no
expect "quiet success" [ "$status" -eq 0 ] && expect "nothing said" [ -z "$said" ] && expect "no apt-get" [ -z "$log" ]

run "root" 0 "root" none no cmake file
expect "success" [ "$status" -eq 0 ]
expect "missing told" has "$said" "install-deps: missing: cmake file"
expect "apt-get without questions" installed_as_root "cmake file"

run "sudo without password" 1000 "user" nopasswd no groff-base
expect "success" [ "$status" -eq 0 ]
expect "through sudo, DEBIAN_FRONTEND kept" installed_as_root groff-base
expect "no password asked" lacks "$log" "password asked"

run "sudo with password, no terminal" 1000 "user sudo" password no cmake file
expect "stops" [ "$status" -eq 1 ]
expect "says why" has "$said" "no terminal to ask for it on"
expect "not 'no sudo'" lacks "$said" "not installed"
expect "no prompt, no apt-get" [ -z "$log" ]
expect "missing, then the line" told_admin "cmake file"

run "sudo with password, a terminal" 1000 "user sudo" password yes cmake
expect "success" [ "$status" -eq 0 ]
expect "asked once" [ "$(grep -c 'password asked' <<<"$log")" -eq 1 ]
expect "DEBIAN_FRONTEND kept" installed_as_root cmake

run "sudo refuses after the password" 1000 "user wheel" refused yes cmake
expect "stops" [ "$status" -eq 1 ]
expect "asked once" [ "$(grep -c 'password asked' <<<"$log")" -eq 1 ]
expect "no apt-get" lacks "$log" "apt-get"
expect "missing, then the line" told_admin cmake

# Outside the admin groups sudo refuses whatever the terminal: that is the
# reason given, with a terminal or without.
for terminal in yes no; do
  run "not in an admin group, terminal $terminal" 1000 "user audio" password $terminal cmake file
  expect "stops" [ "$status" -eq 1 ]
  expect "no prompt" [ -z "$log" ]
  expect "says why" has "$said" "none of the groups sudo, admin and wheel"
  expect "not 'no terminal'" lacks "$said" "no terminal"
  expect "missing, then the line" told_admin "cmake file"
done

run "no sudo" 1000 "user" none yes cmake
expect "stops" [ "$status" -eq 1 ]
expect "says why" has "$said" "sudo is not installed"
expect "missing, then the line" told_admin cmake

mv "$fakes/apt-get" "$scratch/apt-get.away"
run "no apt-get" 0 "root" none no cmake
mv "$scratch/apt-get.away" "$fakes/apt-get"
expect "stops" [ "$status" -eq 1 ]
expect "says why" has "$said" "not a Debian system"

exit $failed
