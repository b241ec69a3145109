#!/usr/bin/env bash
# make install and make package as a user gets them: installed into a scratch
# DESTDIR, and built into a Debian package that is unpacked with dpkg -x; in
# both places the programs run with the source and build trees hidden, so
# nothing of theirs is needed, quillfin in the terminal and in its window
# (whose library it loads from beside it). The package holds the programs,
# the window's library, the manual pages and the completion, and depends on
# the packages of the libraries they load.
# install_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd) build_dir=$(cd "$2" && pwd)
failed=0
fail() { echo "FAIL: $*"; failed=1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

files=(bin/quillfin bin/quillfin-report lib/quillfin/quillfin-window.so share/man/man1/quillfin.1.gz share/man/man1/quillfin-report.1.gz
  share/bash-completion/completions/quillfin-report share/doc/quillfin/README.md share/doc/quillfin/LICENSE
  share/doc/quillfin/copyright
  share/applications/quillfin.desktop share/icons/hicolor/scalable/apps/quillfin.svg)

# --- make install: what it runs, into a scratch DESTDIR.
DESTDIR="$scratch/dest" cmake --install "$build_dir" --prefix /usr/local >"$scratch/install.log" 2>&1 ||
  fail "cmake --install: $(tail -n 3 "$scratch/install.log")"
for f in "${files[@]}"; do
  [[ -f $scratch/dest/usr/local/$f ]] || fail "make install left out $f"
done
desktop=$scratch/dest/usr/local/share/applications/quillfin.desktop
grep -qx 'Exec=quillfin --desktop' "$desktop" && grep -qx 'Icon=quillfin' "$desktop" ||
  fail "the desktop entry does not start quillfin --desktop with its icon"
[[ -z $(find "$scratch/dest" -path '*/bin/*' ! -name quillfin ! -name quillfin-report -print -o -name '*.a' -print) ]] ||
  fail "make install installs more than the programs: $(find "$scratch/dest" -type f)"

# --- make package: the package, built into the scratch directory.
(cd "$scratch" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/package") \
  >"$scratch/cpack.log" 2>&1 || fail "cpack: $(tail -n 5 "$scratch/cpack.log")"
deb=$(ls "$scratch"/package/quillfin_*.deb 2>/dev/null | head -n 1)
if [[ -z $deb ]]; then
  fail "no package built"
else
  contents=$(dpkg-deb -c "$deb")
  for f in "${files[@]}"; do
    grep -q -- " \./usr/$f$" <<<"$contents" || fail "the package lacks /usr/$f"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ -n $depends ]] || fail "the package has no Depends"
  # The package names alone, one a line ("libc6 (>= 2.34), ..." gives libc6).
  depended=$(tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }')
  # Every library a program or the window's library loads is there by the
  # package that ships it (SDL's by the window's library alone).
  ldconfig=$(type -P ldconfig || echo /sbin/ldconfig)
  for program in bin/quillfin bin/quillfin-report lib/quillfin/quillfin-window.so; do
    for soname in $(readelf -d "$scratch/dest/usr/local/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      path=$("$ldconfig" -p | awk -v s="$soname" '$1 == s { print $NF; exit }')
      owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
      [[ -z $owner ]] && owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
      [[ -n $owner ]] || { fail "no package ships $soname"; continue; }
      grep -qxF -- "$owner" <<<"$depended" || fail "$program loads $soname of $owner, not in Depends: $depends"
    done
  done
  grep -q "Package: quillfin" <<<"$(dpkg-deb -I "$deb")" || fail "dpkg-deb -I shows no package name"
  dpkg -x "$deb" "$scratch/unpacked" || fail "dpkg -x"
fi

# --- Both installed trees, run with the source and the build tree out of sight.
cat >"$scratch/run.sh" <<'RUN'
set -u
scratch=$1 fails=0
shift
for tree in "$@"; do
  for hidden in "$QUILLFIN_SOURCE" "$QUILLFIN_BUILD"; do
    [[ -z $(ls -A "$hidden" 2>/dev/null) ]] || { echo "FAIL: $hidden is still in sight"; fails=1; }
  done
  bin=$tree/bin
  [[ $("$bin/quillfin" --version) == "quillfin "* ]] || { echo "FAIL: $bin/quillfin --version"; fails=1; }
  [[ $("$bin/quillfin-report" --version) == "quillfin-report "* ]] || { echo "FAIL: quillfin-report --version"; fails=1; }
  events=$("$bin/quillfin-report" events --place Pierre --date 1994-06-15)
  grep -q "1994-06-15" <<<"$events" || { echo "FAIL: $bin/quillfin-report events: $events"; fails=1; }
  "$bin/quillfin-report" chart --place Pierre --date 1994-06-15 --png "$scratch/june.png" &&
    [[ $(head -c 4 "$scratch/june.png" | tail -c 3) == PNG ]] || { echo "FAIL: $bin/quillfin-report chart"; fails=1; }
  # The interactive program in a pseudo-terminal: it starts, and H quits
  # through its main menu, writing the profile. The terminal of script
  # answers no query, so the locale is a UTF-8 one whatever the machine's.
  rm -f "$scratch/profile.fil"
  printf 'h' | LC_ALL=C.UTF-8 timeout 30 script -qec "$bin/quillfin --profile $scratch/profile.fil" /dev/null >/dev/null ||
    { echo "FAIL: $bin/quillfin in a terminal"; fails=1; }
  grep -q "LPT1" "$scratch/profile.fil" 2>/dev/null || { echo "FAIL: $bin/quillfin wrote no profile"; fails=1; }
  # In its window, on SDL's offscreen driver: the program loads the window's
  # library from beside it, opens the window (the profile file is made once
  # the program runs in it), and a SIGTERM closes it, writing the profile.
  rm -f "$scratch/window.fil"
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$bin/quillfin" --window --profile "$scratch/window.fil" </dev/null >/dev/null 2>"$scratch/window.err" &
  pid=$!
  for ((i = 0; i < 500; i++)); do
    [[ -e $scratch/window.fil ]] || ! kill -0 $pid 2>/dev/null && break
    sleep 0.02
  done
  kill -TERM $pid 2>/dev/null
  wait $pid
  status=$?
  [[ $status -eq 0 ]] && grep -q "LPT1" "$scratch/window.fil" 2>/dev/null ||
    { echo "FAIL: $bin/quillfin --window: status $status, $(cat "$scratch/window.err")"; fails=1; }
done
exit $fails
RUN
trees=("$scratch/dest/usr/local")
[[ -d $scratch/unpacked/usr ]] && trees+=("$scratch/unpacked/usr")
hide="mount -t tmpfs none \"\$QUILLFIN_BUILD\" && mount -t tmpfs none \"\$QUILLFIN_SOURCE\" && bash \"\$0\" \"\$@\""
as_root=(-m)
[[ $(id -u) -eq 0 ]] || as_root=(-r -m)
export QUILLFIN_SOURCE=$source_dir QUILLFIN_BUILD=$build_dir
if unshare "${as_root[@]}" true 2>/dev/null; then
  (cd "$scratch" && unshare "${as_root[@]}" --propagation private bash -c "$hide" "$scratch/run.sh" "$scratch" "${trees[@]}") ||
    failed=1
else
  echo "note: no mount namespace here (unshare -m refused): the programs run with the trees in place"
  (cd "$scratch" && QUILLFIN_SOURCE=/nonexistent QUILLFIN_BUILD=/nonexistent bash "$scratch/run.sh" "$scratch" "${trees[@]}") ||
    failed=1
fi
exit $failed
