#!/usr/bin/env bash
# The real Tarvex on the private desktop of scripts/with-desktop: choosing the rectangle target
# shows a frame window whose place and shape surround the stored rectangle exactly; arrow keys
# move and size it and the stored value follows at exit; photos and a recording of the rectangle
# hold no pixel of the frame; the around-mouse frame, dragged by its band to lie inside the
# grabbed area, is not in the photo either; a photo taken with the camera hidden
# shows the preview popup at the pointer, which hides itself, and resting the pointer on the tray
# icon shows it again; the control target's frame surrounds the control under its point.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${XDG_CACHE_HOME:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "needs private XDG dirs"
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
first() { "$@" | sed -n 1p; }

# A desktop of known pixels.
printf '#define t_width 8\n#define t_height 8\nstatic unsigned char t_bits[] = {\n0x0f,0x0f,0x0f,0x0f,0xf0,0xf0,0xf0,0x33};\n' >"$work/tile.xbm"
xsetroot -bitmap "$work/tile.xbm" -fg '#c04020' -bg '#2060a0'
import -window root "$work/before.png"

# A frame that keeps one colour (green, 0x00BBGGRR), no photo timer, no cursor in photos, no
# sound; the default rectangle 100,100 to 200,200 and around-mouse area 100 x 100 at 150,150.
photos=$XDG_CACHE_HOME/XoltTvx3/Photo
videos=$XDG_CACHE_HOME/XoltTvx3/Video
rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$XDG_CONFIG_HOME/Xolt"
mkdir -p "$XDG_CONFIG_HOME/Xolt"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n%s\n' \
  '"AutoSavePriod"=dword:00000001
"AutoSaveNumber"=dword:00000001
"StartMinimized"=dword:00000000
"HideDelay"=dword:00000064
"DrawCursorPhoto"=dword:00000000
"PhotoTimer"=dword:00000000
"PlaySound"=dword:00000000
"FlashCaptureRect"=dword:00000000
"CaptureRectColor"=dword:0000ff00' >"$XDG_CONFIG_HOME/Xolt/Tvx3.reg"
green='srgb(0,255,0)'

"$bin/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!
camera=
for _ in $(seq 200); do
  camera=$(first xdotool search --onlyvisible --name '^Tarvex3$' 2>/dev/null || true)
  [ -n "$camera" ] && break
  sleep 0.1
done
[ -n "$camera" ] || fail "no camera window; log: $(cat "$work/tarvex.log")"
panel=$(first xdotool search --classname '^panel$')
tray_icon=$(xwininfo -tree -id "$panel" | awk '/\("Tarvex" "Tarvex"\)/ { print $1; exit }')
[ -n "$tray_icon" ] || fail "no notification icon in the tray"
sleep 0.5

# The camera takes the keys from a click on its body.
camera_key() {
  xdotool mousemove --window "$camera" 120 140 click 1
  sleep 0.3
  xdotool key "$@"
  sleep 0.4
}
frame_window() { first xdotool search --onlyvisible --name '^CaptureRectForm$' 2>/dev/null || true; }
geometry_of() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X,$Y,$WIDTH,$HEIGHT"
}
wait_geometry() { # window expected
  local now=
  for _ in $(seq 30); do
    now=$(geometry_of "$1")
    [ "$now" = "$2" ] && return 0
    sleep 0.1
  done
  fail "frame window at $now, expected $2"
}
# Pixels of the screen (or a picture) differing from the desktop in a WxH+X+Y crop.
differing() { # picture geometry [reference-geometry]
  convert "$1" -crop "$2" +repage "$work/a.png"
  convert "$work/before.png" -crop "${3:-$2}" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
pixel() { convert "$1" -format "%[pixel:p{$2}]" info:; }

# --- The rectangle target: the frame surrounds 100,100 to 200,200 from outside.
camera_key F6
frame=$(frame_window)
[ -n "$frame" ] || fail "choosing the rectangle shows no frame window"
wait_geometry "$frame" "98,96,104,106"
sleep 0.3
import -window root "$work/shown.png"
[ "$(differing "$work/shown.png" 100x100+100+100)" = "0" ] ||
  fail "the frame covers part of the rectangle"
# Exactly the frame's 104 x 106 - 100 x 100 pixels differ around it, all green.
[ "$(differing "$work/shown.png" 124x126+88+86)" = "1024" ] ||
  fail "the frame is not 2 pixels wide with a 2-pixel band on top"
for p in 98,150 99,150 150,96 150,99 200,150 201,150 150,200 150,201 98,96 201,201; do
  [ "$(pixel "$work/shown.png" "$p")" = "$green" ] || fail "frame pixel $p is not green"
done

# --- Arrow keys on the frame: Ctrl+Left moves it 10 to the left, Shift+Ctrl+Down lowers its
# bottom edge by 10, Right moves it one to the right: 91,100 to 191,210.
xdotool key ctrl+Left shift+ctrl+Down Right
wait_geometry "$frame" "89,96,104,116"
sleep 0.2

# --- A photo of the rectangle from the shutter: the desktop's pixels, no frame.
xdotool mousemove --window "$camera" 288 8 click 1
photo=
for _ in $(seq 100); do
  photo=$(find "$photos" -name '*.bmp' 2>/dev/null | sed -n 1p || true)
  [ -n "$photo" ] && break
  sleep 0.1
done
[ -n "$photo" ] || fail "no photo; log: $(cat "$work/tarvex.log")"
sleep 0.5
[ "$(identify -format '%wx%h' "$photo")" = "100x110" ] ||
  fail "the photo is $(identify -format '%wx%h' "$photo"), not the rectangle's 100x110"
[ "$(differing "$photo" 100x110+0+0 100x110+91+100)" = "0" ] || fail "the photo holds frame pixels"

# --- The camera hidden, a click on the tray icon takes a photo and the popup shows it at the
# pointer: near the tray's corner, to the left of and above it.
camera_key ctrl+h
xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null 2>&1 && fail "Ctrl+H left the camera shown"
eval "$(xdotool getwindowgeometry --shell "$tray_icon")"
tx=$((X + WIDTH / 2))
ty=$((Y + HEIGHT / 2))
popup_window() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Tarvex$' 2>/dev/null || true); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH,$HEIGHT" = "128,108" ] && { echo "$w"; return; }
  done
}
xdotool mousemove "$tx" "$ty" click 1
popup=
for _ in $(seq 50); do
  popup=$(popup_window)
  [ -n "$popup" ] && break
  sleep 0.05
done
[ -n "$popup" ] || fail "a photo from the tray shows no popup"
[ "$(geometry_of "$popup")" = "$((tx - 128)),$((ty - 108)),128,108" ] ||
  fail "popup at $(geometry_of "$popup"), pointer at $tx,$ty"
[ "$(find "$photos" -name '*.bmp' | wc -l)" -eq 2 ] || fail "the tray click took no photo"
second=$(find "$photos" -name '*.bmp' -newer "$photo" | sed -n 1p)
[ "$(differing "$second" 100x110+0+0 100x110+91+100)" = "0" ] ||
  fail "the photo from the tray holds frame pixels"
# It hides itself after a second.
for _ in $(seq 40); do [ -z "$(popup_window)" ] && break; sleep 0.1; done
[ -z "$(popup_window)" ] || fail "the popup does not hide itself"

# Resting the pointer on the tray icon for a second shows it again; leaving, it goes.
xdotool mousemove 640 300
sleep 0.5
xdotool mousemove "$tx" "$ty"
sleep 0.5
[ -z "$(popup_window)" ] || fail "the popup came before the pointer rested a second"
for _ in $(seq 30); do [ -n "$(popup_window)" ] && break; sleep 0.1; done
[ -n "$(popup_window)" ] || fail "resting on the tray icon shows no popup"
xdotool mousemove 640 300
for _ in $(seq 40); do [ -z "$(popup_window)" ] && break; sleep 0.1; done
[ -z "$(popup_window)" ] || fail "the popup stays after the pointer left"

# --- The camera back (a double click on the tray icon); a recording of the rectangle: the
# frame runs 2 pixels wide round it, and no frame of the video holds a pixel of it.
xdotool mousemove "$tx" "$ty" click --repeat 2 --delay 80 1
for _ in $(seq 30); do xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null 2>&1 && break; sleep 0.1; done
xdotool mousemove 640 300
sleep 1.2 # the popup that the rest on the icon asked for has gone
camera_key F2
xdotool mousemove --window "$camera" 288 8 click 1
wait_geometry "$frame" "89,98,104,114"
sleep 1.5
# Stopped from the tray menu, which a click on the icon opens during a recording.
xdotool mousemove "$tx" "$ty" click 1
sleep 0.6
xdotool key Down Return
video=
for _ in $(seq 100); do
  video=$(find "$videos" -name '*.boa' 2>/dev/null | sed -n 1p || true)
  [ -n "$video" ] && xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null 2>&1 && break
  sleep 0.1
done
[ -n "$video" ] || fail "no video; log: $(cat "$work/tarvex.log")"
wait_geometry "$frame" "89,96,104,116"
sleep 0.5
"$bin/tvx" decode "$video" -o "$work/frames.raw"
convert "$work/before.png" -crop 100x110+91+100 +repage rgb:"$work/ref.rgb"
python3 - "$work/frames.raw" "$work/ref.rgb" <<'EOF' || fail "a frame of the video holds frame pixels"
import sys
frames = open(sys.argv[1], "rb").read()
ref = open(sys.argv[2], "rb").read()
size = len(ref)
assert size == 100 * 110 * 3 and frames and len(frames) % size == 0, (len(frames), size)
# The video's pixels are blue, green, red.
bgr = bytearray(ref)
bgr[0::3], bgr[2::3] = ref[2::3], ref[0::3]
for i in range(len(frames) // size):
    if frames[i * size:(i + 1) * size] != bgr:
        sys.exit("frame %d differs" % i)
EOF
camera_key F2

# --- The around-mouse target, dragged by its band to 590,200, so that the shutter lies in its
# hole and the frame and its marker lie inside the area grabbed round the shutter (557,198 to
# 657,298): the photo shows the desktop there, and the frame is back afterwards.
camera_key F8
wait_geometry "$frame" "148,146,104,106"
xdotool mousemove 200 147 mousedown 1
for step in 1 2 3 4 5 6 7 8; do xdotool mousemove $((200 + 55 * step)) $((147 + 50 * step / 8)); sleep 0.05; done
xdotool mouseup 1
wait_geometry "$frame" "588,196,104,106"
sleep 0.3
import -window root "$work/shown.png"
[ "$(pixel "$work/shown.png" 588,250)" = "$green" ] || fail "no frame at the around-mouse area's left"
before_count=$(find "$photos" -name '*.bmp' | wc -l)
xdotool mousemove --window "$camera" 288 8 click 1
for _ in $(seq 100); do
  [ "$(find "$photos" -name '*.bmp' | wc -l)" -gt "$before_count" ] && break
  sleep 0.1
done
third=$(ls -t "$photos"/*.bmp | sed -n 1p)
sleep 0.5
[ "$(identify -format '%wx%h' "$third")" = "100x100" ] || fail "the around-mouse photo is not 100x100"
[ "$(differing "$third" 100x100+0+0 100x100+557+198)" = "0" ] ||
  fail "the around-mouse photo holds frame pixels"
wait_geometry "$frame" "588,196,104,106"

# --- The control target: its point moved by keys from 150,150 onto the camera's display at
# 450,350; the frame then surrounds the control under the point, the display (208 x 148 at 14,67
# of the camera), found through the open middle of the ring.
camera_key F7
wait_geometry "$frame" "0,0,1280,800"
xdotool key --repeat 30 ctrl+Right
xdotool key --repeat 20 ctrl+Down
wait_geometry "$frame" "331,305,212,152"

# --- Closed with Ctrl+X, the program stores the moved rectangle (91,100,191,210), the dragged
# around-mouse frame and the moved point.
camera_key ctrl+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Tarvex still runs after Ctrl+X"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Tarvex ended with status $status; log: $(cat "$work/tarvex.log")"
grep -qi '"CaptureRect"=hex:5b,00,00,00,64,00,00,00,bf,00,00,00,d2,00,00,00' "$XDG_CONFIG_HOME/Xolt/Tvx3.reg" ||
  fail "the moved rectangle was not stored: $(grep CaptureRect "$XDG_CONFIG_HOME/Xolt/Tvx3.reg")"
grep -qi '"CaptureMPos"=hex:4e,02,00,00,c8,00,00,00' "$XDG_CONFIG_HOME/Xolt/Tvx3.reg" ||
  fail "the dragged around-mouse frame was not stored: $(grep CaptureMPos "$XDG_CONFIG_HOME/Xolt/Tvx3.reg")"
grep -qi '"CapturePoint"=hex:c2,01,00,00,5e,01,00,00' "$XDG_CONFIG_HOME/Xolt/Tvx3.reg" ||
  fail "the moved control point was not stored: $(grep CapturePoint "$XDG_CONFIG_HOME/Xolt/Tvx3.reg")"
echo "Tarvex target frame: all checks passed"
