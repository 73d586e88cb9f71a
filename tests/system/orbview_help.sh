#!/usr/bin/env bash
# The tutorial player as the capture program's help (CapHelp) and the files manager's (ManHelp):
# its window from the appended layout record and the command line, its notices to a launcher
# window, the switch to another lesson by copy-data, and its error boxes.
set -euo pipefail
bin=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -s "$work/log" ] && cat "$work/log" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs a display: run under scripts/with-desktop"

# Two lessons of 30 seconds, one with sound and one without, and a short one that restarts every
# 400 ms, when its mouse animation ends.
ffmpeg -loglevel error -f lavfi -i testsrc=size=160x120:rate=10 -frames:v 300 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 160x120 --interval 100 "$work/s.boa"
ffmpeg -loglevel error -f lavfi -i testsrc2=size=24x24:rate=10 -frames:v 150 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 24x24 --interval 200 "$work/m.boa"
ffmpeg -loglevel error -f lavfi -i testsrc2=size=24x24:rate=10 -frames:v 8 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 24x24 --interval 50 "$work/short.boa"
python3 -c 'import struct,sys; sys.stdout.buffer.write(b"".join(struct.pack("<HH", 5 * i, 4 * i) for i in range(30)))' >"$work/t.bin"
printf 'Click the shutter.' >"$work/d.txt"
sox -n -r 22050 -c 1 -b 16 "$work/v.wav" synth 1 sine 300
"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
  --description "$work/d.txt" --scale 1 --sound "$work/v.wav" "$work/cap0.mtv"
"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
  --description "$work/d.txt" --scale 2 "$work/cap2.mtv"
"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/short.boa" --track "$work/t.bin" \
  --description "$work/d.txt" --scale 1 "$work/loop.mtv"

# The launcher: a window that writes down every message it gets.
"$bin/test_launcher" listen "$work/log" >"$work/launcher" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/launcher" ] && break; sleep 0.05; done
launcher=$(head -n1 "$work/launcher")
[ -n "$launcher" ] || fail "the launcher did not start"

# Waits until the log holds the line (a regular expression) and prints it.
await() {
  for _ in $(seq 200); do
    grep -E -m1 "$1" "$work/log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no notice $1"
}
notices() { sed -n "s/^1024 $1 //p" "$work/log" | tr '\n' ' '; }

"$bin/CapHelp" "$work/cap0.mtv" "Left=500;Top=60;Msg=1024;Wnd=$launcher;" &
cap=$!
pids+=($cap)
player=$(await '^1024 [0-9]+ 2$' | cut -d' ' -f2)
[ "$(notices "$player")" = "0 2 " ] || fail "notices at start: $(notices "$player")"

# The window: its caption from CapHelp's record, its place from the command line (the frame's
# top left), its size from the record.
caption=$(xprop -id "$player" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
[ "$caption" = "Tarvex Help" ] || fail "caption $caption"
frame=$(xdotool search --sync --limit 1 --name '^Tarvex Help$') || fail "no window by its caption"
[ "$frame" = "$player" ] || fail "the reported window $player is not the one shown ($frame)"
for _ in $(seq 40); do
  xwininfo -id "$player" | grep -q 'Map State: IsViewable' && break
  sleep 0.05
done
sleep 0.5
info=$(xwininfo -id "$player")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
w=$(sed -n 's/.*Width: *//p' <<<"$info")
h=$(sed -n 's/.*Height: *//p' <<<"$info")
[ "$w"x"$h" = 414x498 ] || fail "size ${w}x$h"
# The client area lies inside the frame the window manager drew at 500, 60.
[ "$x" -ge 500 ] && [ "$x" -le 520 ] && [ "$y" -ge 60 ] && [ "$y" -le 100 ] ||
  fail "window at $x,$y, not at the frame place 500,60"

# Another lesson by copy-data: answered 1, playback stopped and started again.
[ "$("$bin/test_launcher" copydata "$player" "$work/cap2.mtv")" = 1 ] || fail "copy-data answer"
[ "$(notices "$player")" = "0 2 3 2 " ] || fail "notices after copy-data: $(notices "$player")"

# Closing: the stop and ending notices, then exit status 0.
"$bin/test_launcher" post "$player" 16
timeout 20 tail --pid="$cap" -f /dev/null || fail "the close message did not close the player"
wait "$cap" || fail "the player ended with status $?"
[ "$(notices "$player")" = "0 2 3 2 3 1 " ] || fail "notices at the end: $(notices "$player")"
[ "$("$bin/test_launcher" exists "$player")" = 0 ] || fail "the player's window is still there"

# ManHelp is centred on the screen. Its short lesson restarts (stopped, started) whenever its
# mouse animation ends.
"$bin/ManHelp" "$work/loop.mtv" "Msg=1024;Wnd=$launcher;" 2>"$work/man.err" &
man=$!
pids+=($man)
manager=$(xdotool search --sync --limit 1 --name '^Tarvex Files Manager Help$') ||
  fail "no ManHelp window"
sleep 1
[ "$(notices "$manager" | cut -d' ' -f1-5)" = "0 2 3 2 3" ] ||
  fail "ManHelp's lesson does not restart: $(notices "$manager")"
info=$(xwininfo -id "$manager")
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
screen=$(xwininfo -root | sed -n 's/.*Width: *//p')
centre=$(((screen - 414) / 2))
[ "$x" -ge $((centre - 10)) ] && [ "$x" -le $((centre + 10)) ] || fail "ManHelp at $x, not centred"
# A copy-data with a missing lesson: answered 0 once the error box is closed, then the player
# closes itself.
(echo "$("$bin/test_launcher" copydata "$manager" "$work/none.mtv")" >"$work/answer") &
copier=$!

# The error box under the application's title, closed with Enter; its text, which the player
# also writes to its error stream (ERR), is the last line there.
box_text() {
  local box
  box=$(timeout 20 xdotool search --sync --limit 1 --name '^Morvell Tutorial$') ||
    fail "no error box"
  sleep 0.3
  xdotool windowactivate --sync "$box" key Return
  sed -n 's/^Morvell Tutorial: //p' "$1" | tail -n1
}
text=$(box_text "$work/man.err")
[ "$text" = "\"$work/none.mtv\" does not exists." ] || fail "missing lesson box: $text"
wait "$copier"
[ "$(cat "$work/answer")" = 0 ] || fail "copy-data of a missing lesson answered $(cat "$work/answer")"
timeout 20 tail --pid="$man" -f /dev/null || fail "ManHelp did not close after the failed switch"
wait "$man" || fail "ManHelp ended with status $?"
# Stopped for the switch, stopped again as the window goes, then the ending notice.
[[ "$(notices "$manager")" == *" 3 3 1 " ]] || fail "ManHelp's notices: $(notices "$manager")"

# Start-up failures: the box, notice 1 and exit status 0.
head -c 100 "$work/cap0.mtv" >"$work/damaged.mtv"
for lesson in none damaged; do
  : >"$work/log"
  "$bin/CapHelp" "$work/$lesson.mtv" "Msg=1024;Wnd=$launcher;" 2>"$work/$lesson.err" &
  failing=$!
  pids+=($failing)
  text=$(box_text "$work/$lesson.err")
  expected="Invalid file."
  [ "$lesson" = none ] && expected="\"$work/none.mtv\" does not exists."
  [ "$text" = "$expected" ] || fail "$lesson lesson box: $text"
  status=0
  timeout 20 tail --pid="$failing" -f /dev/null || fail "the player kept running"
  wait "$failing" || status=$?
  [ "$status" -eq 0 ] || fail "$lesson lesson: exit status $status"
  [ "$(sed -n 's/^1024 [0-9]* //p' "$work/log" | tr '\n' ' ')" = "0 1 " ] ||
    fail "$lesson lesson notices: $(cat "$work/log")"
done

# A program without its layout record says so; without an argument it ends quietly.
cp "$bin/Orbview" "$work/Orbview"
"$work/Orbview" "$work/cap0.mtv" 2>"$work/bare.err" &
bare=$!
pids+=($bare)
[ "$(box_text "$work/bare.err")" = "Invalid data." ] || fail "no layout record"
wait "$bare" || fail "no layout record: exit status $?"
timeout 20 "$bin/CapHelp" || fail "no argument: exit status $?"
