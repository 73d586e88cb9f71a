#!/usr/bin/env bash
# tvx play shows a video in a real window, closes on Esc, and reports damaged data and a missing
# display as errors.
set -euo pipefail
bin=$1
work=$(mktemp -d)
player=
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs a display: run under scripts/with-desktop"

# Ten frames of one reddish colour, 64 x 48, so that any frame on show gives the same pixel.
python3 -c 'import sys; sys.stdout.buffer.write(bytes([0x20, 0x30, 0xC0]) * 64 * 48 * 10)' |
  "$bin/tvx" encode --size 64x48 --interval 50 --title "System test" "$work/red.boa"

"$bin/tvx" play "$work/red.boa" 2>"$work/play.err" &
player=$!
window=$(timeout 20 xdotool search --sync --limit 1 --name '^red\.boa - System test') ||
  fail "no player window appeared"
sleep 0.5
import -window "$window" "$work/shot.png"
geometry=$(identify -format '%wx%h' "$work/shot.png")
[ "$geometry" = "64x48" ] || fail "window is $geometry, not the video's 64x48"
pixel=$(convert "$work/shot.png" -format '%[hex:p{32,24}]' info:)
[ "${pixel:0:6}" = "C03020" ] || fail "the window shows $pixel in its middle"
xdotool windowactivate --sync "$window" key Escape
status=0
timeout 20 tail --pid="$player" -f /dev/null || fail "Esc did not close the player"
wait "$player" || status=$?
player=
[ "$status" -eq 0 ] || fail "closing the player gave status $status: $(cat "$work/play.err")"

# A run beyond the picture's last column in the second frame: the window closes with the error.
python3 - "$work/damaged.boa" <<'PY'
import struct, sys, zlib
content = b"BOA" + struct.pack("<BHHIH", 1, 8, 4, 20, 0)
content += b"\x01" + b"\x00" + struct.pack("<HHI", 0, 0, 32) + b"\x10\x20\x30" * 32
content += b"\x01" + b"\x00" + struct.pack("<HHI", 200, 0, 1) + b"\x00\x00\x00"
open(sys.argv[1], "wb").write(zlib.compress(content, 9))
PY
status=0
timeout 20 "$bin/tvx" play "$work/damaged.boa" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "damaged data gave status $status"
# (A sanitizer build may add its leak summary below the message.)
[ "$(head -n1 "$work/err")" = "BOA data is damaged" ] || fail "damaged data: $(cat "$work/err")"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/tvx" play "$work/red.boa" 2>"$work/err" ||
  status=$?
[ "$status" -eq 1 ] || fail "no display gave status $status"
grep -q "DISPLAY is not set" "$work/err" || fail "no display: $(cat "$work/err")"

status=0
"$bin/tvx" play --repetitions -1 "$work/red.boa" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a negative repetition count must be a usage error"
echo "tvx play: all checks passed"
