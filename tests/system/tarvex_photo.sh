#!/usr/bin/env bash
# The real Tarvex on a desktop with a window manager, a tray and a sound server (scripts/test runs
# this inside scripts/with-desktop): it starts behind its splash, shows the camera window at its
# default place with its tray icon, takes a photo of the desktop when the shutter is clicked,
# saves it under its date name with the desktop's pixels, plays the capture sound, takes another
# on a click of the tray icon, is dragged by its body, and writes where it was when closed.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${XDG_CACHE_HOME:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "needs private XDG dirs"
work=$(mktemp -d)
pid=
recorder=
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A desktop of known pixels: a 2-colour tile pattern as the root window's background.
printf '#define t_width 8\n#define t_height 8\nstatic unsigned char t_bits[] = {\n0x0f,0x0f,0x0f,0x0f,0xf0,0xf0,0xf0,0x33};\n' >"$work/tile.xbm"
xsetroot -bitmap "$work/tile.xbm" -fg '#c04020' -bg '#2060a0'
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
import -window root "$work/before.png"

photos=$XDG_CACHE_HOME/XoltTvx3/Photo
rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$XDG_CONFIG_HOME/Xolt"

"$bin/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!
started=$(date +%s%N)
# (First lines are taken without `head`, which would end the writer early and fail the pipe.)
first() { "$@" | sed -n 1p; }
# Polled rather than `search --sync`, which stops at an X error when a window (the splash) goes
# away while it looks.
window=
for _ in $(seq 200); do
  window=$(first xdotool search --onlyvisible --name '^Tarvex3$' 2>/dev/null || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no camera window; log: $(cat "$work/tarvex.log")"
shown_after_ms=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$shown_after_ms" -ge 2000 ] || fail "the camera window came after ${shown_after_ms} ms, before the splash's 2000"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y" = "319,240" ] || fail "camera window at $X,$Y, expected 319,240"
[ "$WIDTH,$HEIGHT" = "341,244" ] || fail "camera window is ${WIDTH}x$HEIGHT"
# The window is cut to the camera's shape: a corner of its rectangle shows the desktop.
sleep 0.5
import -window root "$work/shown.png"
corner=$(convert "$work/shown.png" -format '%[pixel:p{319,483}]' info:)
behind=$(convert "$work/before.png" -format '%[pixel:p{319,483}]' info:)
[ "$corner" = "$behind" ] || fail "the window's bottom-left corner is not see-through ($corner)"
# The notification icon sits in the tray, showing the camera.
panel=$(first xdotool search --classname '^panel$')
tray_icon=$(xwininfo -tree -id "$panel" | awk '/\("Tarvex" "Tarvex"\)/ { print $1; exit }')
[ -n "$tray_icon" ] || fail "no notification icon in the tray"

# Listen to the sound server while the shutter is clicked.
if command -v parec >/dev/null && [ -n "${PULSE_SERVER:-}" ]; then
  parec --latency-msec=20 -d tvx_null.monitor --raw --format=s16le --channels=1 --rate=22050 >"$work/sound.raw" &
  recorder=$!
  # Recording once the monitor's silence arrives.
  for _ in $(seq 100); do [ -s "$work/sound.raw" ] && break; sleep 0.05; done
fi

xdotool mousemove --window "$window" 288 8 click 1
for _ in $(seq 100); do
  photo=$(find "$photos" -name '*.bmp' 2>/dev/null | sed -n 1p || true)
  [ -n "$photo" ] && break
  sleep 0.1
done
[ -n "${photo:-}" ] || fail "no photo in $photos; log: $(cat "$work/tarvex.log")"
sleep 1
name=$(basename "$photo")
[[ "$name" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2},[0-9]{2}-[0-9]{2}-[0-9]{2}\.bmp$ ]] ||
  fail "photo name $name is not a date name"
size=$(identify -format '%w %h' "$photo")
[ "$size" = "$screen_w $screen_h" ] || fail "photo is $size, the desktop $screen_w $screen_h"
# The desktop's pixels, the camera window gone from them; the tray strip at the bottom changed
# when the icon arrived, so it is left out.
rows=$((screen_h - 40))
convert "$photo" -crop "${screen_w}x${rows}+0+0" +repage "$work/photo.png"
convert "$work/before.png" -crop "${screen_w}x${rows}+0+0" +repage "$work/ref.png"
differ=$(compare -metric AE "$work/photo.png" "$work/ref.png" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "$differ pixels of the photo differ from the desktop"
# The camera window is back.
xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null || fail "camera window not shown again"

if [ -n "$recorder" ]; then
  peak() {
    python3 -c '
import sys, array
data = open(sys.argv[1], "rb").read()
a = array.array("h"); a.frombytes(data[: len(data) & ~1])
print(max((abs(x) for x in a), default=0))' "$work/sound.raw"
  }
  for _ in $(seq 50); do [ "$(peak)" -gt 3000 ] && break; sleep 0.1; done
  [ "$(peak)" -gt 3000 ] || fail "no capture sound reached the sound server (peak $(peak))"
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
  recorder=
fi

# A click on the notification icon is the shutter too: a second photo, after the double-click
# time has passed without a second click.
eval "$(xdotool getwindowgeometry --shell "$tray_icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
for _ in $(seq 100); do
  [ "$(find "$photos" -name '*.bmp' | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(find "$photos" -name '*.bmp' | wc -l)" -ge 2 ] || fail "a click on the tray icon took no photo"
sleep 0.5

# The camera is dragged by its body.
xdotool mousemove --window "$window" 230 120 mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove_relative -- 10 8; sleep 0.05; done
xdotool mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y" = "369,280" ] || fail "dragged camera window at $X,$Y, expected 369,280"

# Ctrl+X closes the window and ends the program, which writes where its window was.
# (Real key presses: the window gets the focus from a click on its screen.)
xdotool mousemove --window "$window" 120 140 click 1
sleep 0.3
xdotool key ctrl+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Tarvex still runs after Ctrl+X"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Tarvex ended with status $status; log: $(cat "$work/tarvex.log")"
grep -q '"CaptureProLeft"=dword:00000171' "$XDG_CONFIG_HOME/Xolt/Tvx3.reg" &&
  grep -q '"CaptureProTop"=dword:00000118' "$XDG_CONFIG_HOME/Xolt/Tvx3.reg" ||
  fail "exit values not written: $(cat "$XDG_CONFIG_HOME/Xolt/Tvx3.reg" 2>/dev/null)"
echo "Tarvex photo: all checks passed"
