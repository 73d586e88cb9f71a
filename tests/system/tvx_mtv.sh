#!/usr/bin/env bash
# tvx packs real animations, a mouse track, a description and a sound into a tutorial file, tells
# what it holds and splits it again into the very same parts.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

ffmpeg -loglevel error -f lavfi -i testsrc=size=120x90:rate=10 -frames:v 12 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 120x90 --interval 100 "$work/s.boa"
ffmpeg -loglevel error -f lavfi -i testsrc2=size=24x24:rate=10 -frames:v 4 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 24x24 --interval 250 "$work/m.boa"
python3 -c 'import struct,sys; sys.stdout.buffer.write(b"".join(struct.pack("<HH", 10 * i, 5 * i) for i in range(30)))' >"$work/t.bin"
printf 'Click the shutter.\r\nThen wait.\\' >"$work/d.txt"
sox -n -r 22050 -c 1 -b 8 "$work/v.wav" synth 1 sine 300

"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
  --description "$work/d.txt" --scale 2 --sound "$work/v.wav" "$work/l.mtv"
info=$("$bin/tvx" info "$work/l.mtv")
expected="format: MTV
sound: 1
scale: 2
description: Click the shutter.\\r\\nThen wait.\\\\
screen_length: $(stat -c %s "$work/s.boa")
screen_width: 120
screen_height: 90
screen_interval: 100
screen_frames: 12
mouse_length: $(stat -c %s "$work/m.boa")
mouse_width: 24
mouse_height: 24
mouse_interval: 250
mouse_frames: 4
track_length: 120
track_points: 30
sound_length: $(stat -c %s "$work/v.wav")"
[ "$info" = "$expected" ] || fail "info printed: $info"
head -c 6 "$work/l.mtv" | od -An -c | grep -q 'M   T   V   1 001 002' || fail "header bytes"

"$bin/tvx" mtv unpack "$work/l.mtv" "$work/parts/new"
for pair in s.boa:screen.boa m.boa:mouse.boa t.bin:track.bin d.txt:description.txt v.wav:sound.wav; do
  cmp "$work/${pair%%:*}" "$work/parts/new/${pair##*:}" || fail "${pair##*:} differs"
done

# Without a sound the file ends after the track, and unpacking makes no sound.wav.
"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
  --description "$work/d.txt" --scale 1 "$work/quiet.mtv"
"$bin/tvx" info "$work/quiet.mtv" | grep -qx 'sound: 0' || fail "sound flag"
[ "$(stat -c %s "$work/quiet.mtv")" -eq $((4 + 1 + 1 + 2 + $(stat -c %s "$work/d.txt") + 3 * 8 + $(stat -c %s "$work/s.boa") + $(stat -c %s "$work/m.boa") + 120)) ] ||
  fail "a lesson without sound has bytes after the track"
"$bin/tvx" mtv unpack "$work/quiet.mtv" "$work/quiet"
[ ! -e "$work/quiet/sound.wav" ] || fail "sound.wav from a lesson without sound"

# Without a sound the track is the last part: one that claims more bytes than the file holds is
# read as far as the file goes, as the player reads it.
head -c -6 "$work/quiet.mtv" >"$work/short-track.mtv"
info=$("$bin/tvx" info "$work/short-track.mtv")
[ "$(sed -n 's/^track_length: //p' <<<"$info")/$(sed -n 's/^track_points: //p' <<<"$info")" = "114/28" ] ||
  fail "a track cut short: $info"

# Parts that the player could not use are refused, and nothing is written.
head -c 5 "$work/t.bin" >"$work/odd.bin"
check_refused() {
  local want=$1; shift
  if "$bin/tvx" mtv pack "$@" "$work/bad.mtv" 2>"$work/err"; then fail "accepted: $*"; fi
  grep -qF "$want" "$work/err" || fail "error for $*: $(cat "$work/err")"
  [ ! -e "$work/bad.mtv" ] || fail "a refused lesson left a file"
}
common=(--mouse "$work/m.boa" --description "$work/d.txt" --scale 1)
check_refused "odd.bin: a mouse track is 4-byte records" --screen "$work/s.boa" --track "$work/odd.bin" "${common[@]}"
check_refused "t.bin: Error" --screen "$work/t.bin" --track "$work/t.bin" "${common[@]}"
check_refused "d.txt: Invalid wave file" --screen "$work/s.boa" --track "$work/t.bin" --sound "$work/d.txt" "${common[@]}"
set +e
"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
  --description "$work/d.txt" --scale 0 "$work/bad.mtv" 2>/dev/null
[ $? -eq 2 ] || fail "scale 0 must be a usage error"
set -e

# A description's control characters reach no terminal: escape sequences print as escapes.
printf 'Step 1\033]0;owned\007\033[2J\nHideDelay: 5' >"$work/esc.txt"
"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
  --description "$work/esc.txt" --scale 1 "$work/esc.mtv"
"$bin/tvx" info "$work/esc.mtv" >"$work/esc.info"
! grep -q $'\033' "$work/esc.info" || fail "an escape character reached the output"
grep -qxF 'description: Step 1\x1b]0;owned\x07\x1b[2J\nHideDelay: 5' "$work/esc.info" ||
  fail "description printed: $(grep description "$work/esc.info")"

# A damaged lesson is the player's "Invalid file.".
head -c 100 "$work/l.mtv" >"$work/cut.mtv"
if "$bin/tvx" info "$work/cut.mtv" 2>"$work/err"; then fail "a cut lesson was read"; fi
[ "$(cat "$work/err")" = "Invalid file." ] || fail "error text: $(cat "$work/err")"
echo "tvx mtv: all checks passed"
