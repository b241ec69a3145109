#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Quiet and quick when everything is there already. As root it installs them
# with apt-get; as another user through sudo, once, with no question from a
# package's configuration (sudo drops DEBIAN_FRONTEND, so it is passed
# through env). Where sudo cannot be used (not installed, a user outside
# the admin groups, no password without a terminal to ask on) it lists what
# is missing and the one line to give an administrator, and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev libncurses-dev
  libglib2.0-dev libsixel-dev libpng-dev libgeonames-dev tzdata
  nlohmann-json3-dev libcli11-dev
  libsdl2-dev
  hershey-fonts-data console-setup-linux
  libnova-dev python3-ephem python3 python3-icalendar
  groff-base dpkg-dev file tmux
  clang libfuzzer-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

say() { echo "install-deps: $*" >&2; }

# Stops with the reason, after what is missing, and the line for someone
# who may install packages.
give_up() {
  say "$1"
  say "ask an administrator to run:"
  echo "    sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}

say "missing: ${missing[*]}"
command -v apt-get >/dev/null 2>&1 || give_up "apt-get is not here: this is not a Debian system"

# The package lists, then the packages, in one run as root.
install=(env DEBIAN_FRONTEND=noninteractive sh -c
  'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@"' install-deps "${missing[@]}")

if [ "$(id -u)" -eq 0 ]; then
  "${install[@]}" || give_up "apt-get could not install them"
  exit 0
fi
command -v sudo >/dev/null 2>&1 || give_up "you are not root and sudo is not installed"
if sudo -n true 2>/dev/null; then
  sudo -n "${install[@]}" || give_up "sudo apt-get could not install them"
  exit 0
fi
# sudo wants a password. Outside the admin groups it would refuse even the
# right one, so that is said first; a terminal matters only after it.
case " $(id -Gn) " in
  *" sudo "* | *" admin "* | *" wheel "*) ;;
  *) give_up "you are in none of the groups sudo, admin and wheel, so sudo would refuse you" ;;
esac
if ! [ -t 0 ]; then
  give_up "sudo needs your password and there is no terminal to ask for it on"
fi
say "installing them with sudo, which asks for your password"
sudo "${install[@]}" || give_up "sudo apt-get did not install them"
