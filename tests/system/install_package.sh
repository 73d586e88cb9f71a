#!/usr/bin/env bash
# The Debian package that CPack makes of this build, unpacked into a fresh root: the programs sit
# side by side in their program directory with the commands linked into bin/, the help players
# keep their appended layout records, the desktop entries and metainfo validate, the manual page
# reads, the package names the libraries it needs, and the installed tvx and Tarvex run from there.
set -euo pipefail
bin=$1
build=$(cd "$bin/.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
deb=$(ls "$work"/package/tarvex_*_amd64.deb 2>/dev/null | head -n1)
[ -f "$deb" ] || fail "no package in $work/package"
root=$work/root
dpkg-deb -x "$deb" "$root"

# Layout of the install tree.
programs=$root/usr/lib/tarvex
for f in Tarvex tvx tvx-play CapHelp ManHelp; do
  [ -x "$programs/$f" ] || fail "$f is not in the program directory"
done
[ -f "$programs/takephoto1.wav" ] || fail "the capture sound is missing"
for link in tarvex:Tarvex tvx:tvx; do
  name=${link%%:*} program=${link#*:}
  [ "$(readlink "$root/usr/bin/$name")" = "../lib/tarvex/$program" ] ||
    fail "bin/$name does not lead to the program directory's $program"
done
if [ -x "$bin/Manager" ]; then
  [ -x "$programs/Manager" ] || fail "Manager is not in the program directory"
  [ "$(readlink "$root/usr/bin/tarvex-manager")" = ../lib/tarvex/Manager ] ||
    fail "bin/tarvex-manager does not lead to Manager"
  desktop-file-validate "$root/usr/share/applications/tarvex-manager.desktop" ||
    fail "the files manager's desktop entry does not validate"
fi
if [ -x "$bin/xolthokapp" ]; then
  [ -x "$programs/xolthokapp" ] || fail "the input host is not in the program directory"
fi
for size in 16 22 24 32 48 64 128 256; do
  for icon in tarvex tarvex-manager; do
    file=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ "$(identify -format '%wx%h' "$file" 2>/dev/null)" = "${size}x$size" ] ||
      fail "icon $icon at $size is missing or of the wrong size"
  done
done
desktop-file-validate "$root/usr/share/applications/tarvex.desktop" ||
  fail "the camera's desktop entry does not validate"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/example.xolt.tarvex.metainfo.xml" ||
    fail "the metainfo does not validate"
fi
man -l "$root/usr/share/man/man1/tvx.1.gz" 2>/dev/null | grep -q 'tvx record \[--target' ||
  fail "the manual page does not describe tvx record"

# The package names what the programs load.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libpulse0 libavformat qt6-qpa-plugins zlib1g; do
  [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done

# Stripping must not have cut the layout records the help players carry.
for player in CapHelp ManHelp; do
  [ "$("$root/usr/bin/tvx" layout get "$programs/$player")" = \
    "$("$bin/tvx" layout get "$bin/$player")" ] || fail "$player lost its layout record"
done

# The installed tools run from the root.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/tvx" --version | grep -q '^tvx ' || fail "the installed tvx does not run"
"$root/usr/bin/tvx" shot -o "$work/shot.png" >/dev/null || fail "the installed tvx takes no photo"
[ "$(identify -format '%w' "$work/shot.png")" -gt 0 ] || fail "the photo does not read"

"$root/usr/bin/tarvex" >"$work/tarvex.log" 2>&1 &
pids+=($!)
tarvex=$!
camera=
for _ in $(seq 150); do
  camera=$(xdotool search --onlyvisible --name '^Tarvex3$' 2>/dev/null | head -n1 || true)
  [ -n "$camera" ] && break
  kill -0 "$tarvex" 2>/dev/null || { cat "$work/tarvex.log" >&2; fail "the installed Tarvex ended"; }
  sleep 0.1
done
[ -n "$camera" ] || fail "the installed Tarvex shows no camera"
[ "$(readlink "/proc/$tarvex/exe")" = "$programs/Tarvex" ] ||
  fail "the camera is not the installed program: $(readlink "/proc/$tarvex/exe")"
kill "$tarvex"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
