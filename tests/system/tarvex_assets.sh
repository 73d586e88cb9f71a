#!/usr/bin/env bash
# The camera's checked-in pictures, their resource file and the capture sound are exactly what
# their generators make today, so a change to a drawing cannot be forgotten in the assets; and the
# pictures have the sizes the camera window places them at.
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
tools=$bin/../tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

QT_QPA_PLATFORM=offscreen "$tools/tarvex_pictures" "$work" 2>/dev/null
diff -r "$work/tarvex" "$root/assets/tarvex" >/dev/null && cmp -s "$work/tarvex.qrc" "$root/assets/tarvex.qrc" ||
  fail "assets/tarvex is out of date: run QT_QPA_PLATFORM=offscreen build/tools/tarvex_pictures assets"
"$tools/capture_sound" "$work/takephoto1.wav"
cmp "$work/takephoto1.wav" "$root/assets/takephoto1.wav" ||
  fail "assets/takephoto1.wav is out of date: run build/tools/capture_sound assets/takephoto1.wav"

size() { identify -format '%wx%h' "$root/assets/tarvex/$1"; }
check() { [ "$(size "$1")" = "$2" ] || fail "$1 is $(size "$1"), expected $2"; }
check camera.png 341x244
check splash.png 400x300
check shutter_up.png 81x17
check shutter_down.png 81x17
check 3001.png 19x50
for id in 1004 1005 1006 1007; do check $id.png 25x25; done
check button_up.png 25x25
for id in 5001 5002 5003 5004; do check $id.png 67x62; done
for i in 0 1 2; do check tray$i.png 16x16; check tray98_$i.png 16x16; done
for i in 0 1 2 3; do check menu$i.png 24x24; done
for i in 0 1 2 3 4; do check tab$i.png 16x16; done
# The preview popup's frame and its four lit words, which lie over it at their places.
check popup.png 128x108
check 2001.png 38x11
check 2002.png 24x11
check 2003.png 25x11
check 2004.png 18x11
check 4001.png 16x16
check 6001.png 16x16
# The target marker is opaque, its background purple: those pixels are left out of the frame.
[ "$(convert "$root/assets/tarvex/4001.png" -format '%[pixel:p{15,0}]' info:)" = "srgb(128,0,128)" ] ||
  fail "4001.png does not have a purple background"
# The camera's bottom-left pixel is the colour the window is cut away at.
[ "$(convert "$root/assets/tarvex/camera.png" -format '%[pixel:p{0,243}]' info:)" = "srgb(255,0,255)" ] ||
  fail "camera.png does not name fuchsia as its see-through colour"
# A 44100 Hz, 16-bit, mono PCM wave.
[ "$(head -c 4 "$root/assets/takephoto1.wav")" = "RIFF" ] || fail "takephoto1.wav is no RIFF file"
[ "$(od -An -tu2 -j20 -N4 "$root/assets/takephoto1.wav" | tr -s ' ')" = " 1 1" ] ||
  fail "takephoto1.wav is not mono PCM"
echo "camera assets: all checks passed"
