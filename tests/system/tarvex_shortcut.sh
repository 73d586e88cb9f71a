#!/usr/bin/env bash
# The global shortcut and the held mouse button, through the real hook host: Tarvex hidden in the
# tray and another program's window focused; Ctrl+Alt+Z typed there takes a photo; twice within a
# second takes one; a letter and then the shortcut within a second takes none; a stored
# "Ctrl + Z" is not fired by Ctrl+Alt+Z but by Ctrl+Z; and in video mode, with "Draw cursor
# inverted when mouse key is down" on, the frames recorded while a mouse button is held show the
# cursor inverted, the others in its normal form.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${XDG_CACHE_HOME:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "needs private XDG dirs"
work=$(mktemp -d)
pid=
xterm_pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
first() { "$@" | sed -n 1p; }

photos=$XDG_CACHE_HOME/XoltTvx3/Photo
videos=$XDG_CACHE_HOME/XoltTvx3/Video
rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$XDG_CONFIG_HOME/Xolt"
mkdir -p "$XDG_CONFIG_HOME/Xolt"
# The store is read in a fixed order up to the first number that is missing: every value from
# the first number on is written.
settings() {
  local minimized=$1 shortcut=$2 click_notify=$3
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n%s\n' \
    "\"AutoSavePriod\"=dword:00000001
\"AutoSaveNumber\"=dword:00000001
\"StartMinimized\"=dword:0000000$minimized
\"HideDelay\"=dword:00000064
\"DrawCursorPhoto\"=dword:00000000
\"PhotoTimer\"=dword:00000000
\"PlaySound\"=dword:00000000
\"SmoothContractI\"=dword:00000001
\"DrawCursorVideo\"=dword:00000001
\"AVIWAV\"=dword:00000001
\"VideoTimer\"=dword:00000064
\"ClickNotify\"=dword:0000000$click_notify
\"SmoothContractV\"=dword:00000001
\"VideoProc\"=dword:00000000
\"RecordAudio\"=dword:00000000
\"ShutterShortcutKey\"=\"$shortcut\"" >"$XDG_CONFIG_HOME/Xolt/Tvx3.reg"
}
count() { find "$1" -name "*.$2" 2>/dev/null | wc -l; }
# Waits up to $3 seconds for at least $2 files of extension $4 in directory $1.
wait_files() {
  for _ in $(seq $(($3 * 10))); do
    [ "$(count "$1" "$4")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
start_tarvex() {
  "$bin/Tarvex" >>"$work/tarvex.log" 2>&1 &
  pid=$!
  # Ready once the tray icon shows (the last step of the camera's creation, after it announced
  # itself) and the splash has gone.
  local panel icon=
  panel=$(first xdotool search --classname '^panel$')
  for _ in $(seq 150); do
    icon=$(xwininfo -tree -id "$panel" | awk '/\("Tarvex" "Tarvex"\)/ { print $1; exit }')
    [ -n "$icon" ] && break
    sleep 0.1
  done
  [ -n "$icon" ] || fail "no notification icon; log: $(cat "$work/tarvex.log")"
  sleep 2.5
}
stop_tarvex() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

# A plain desktop, and another program whose window has the focus. It ignores what is typed,
# Ctrl+Z included.
xsetroot -solid '#3060c0'
xterm -geometry 40x8+700+0 -title shortcut-focus -e bash -c 'trap "" TSTP INT QUIT; exec sleep 600' &
xterm_pid=$!
focus=
for _ in $(seq 100); do
  focus=$(first xdotool search --onlyvisible --name '^shortcut-focus$' 2>/dev/null || true)
  [ -n "$focus" ] && break
  sleep 0.1
done
[ -n "$focus" ] || fail "the other program's window did not show"
activate() {
  xdotool windowactivate --sync "$focus" 2>/dev/null || xdotool windowactivate "$focus"
  sleep 0.2
  [ "$(xdotool getactivewindow)" = "$focus" ] || fail "the other program's window has no focus"
}

# Photo mode, the camera hidden in the tray.
settings 1 "Ctrl + Alt + Z" 0
start_tarvex
xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null 2>&1 && fail "the camera is not hidden"
pgrep -u "$(id -u)" -x xolthokapp >/dev/null || fail "Tarvex did not start the hook host"
activate

xdotool key ctrl+alt+z
wait_files "$photos" 1 5 bmp || fail "Ctrl+Alt+Z in another program took no photo; log: $(cat "$work/tarvex.log")"
sleep 1.2

# A second press within the second is ignored (the first photo is saved by then).
xdotool key ctrl+alt+z
sleep 0.5
xdotool key ctrl+alt+z
wait_files "$photos" 2 5 bmp || fail "the shortcut a second after the last took no photo"
sleep 2
[ "$(count "$photos" bmp)" -eq 2 ] || fail "the shortcut twice within a second took $(( $(count "$photos" bmp) - 1 )) photos"

# A letter, then the shortcut within its second: nothing.
xdotool key a
sleep 0.3
xdotool key ctrl+alt+z
sleep 2
[ "$(count "$photos" bmp)" -eq 2 ] || fail "the shortcut a moment after a letter took a photo"
stop_tarvex

# Video mode with a stored "Ctrl + Z", the cursor drawn and inverted while a button is held.
settings 0 "Ctrl + Z" 1
start_tarvex
window=$(first xdotool search --onlyvisible --name '^Tarvex3$')
[ -n "$window" ] || fail "no camera window"
# The mode switch on the camera's right edge, then F6: the stored rectangle (100,100)-(200,200),
# small enough to be recorded without the large-area question.
xdotool mousemove --window "$window" 327 55 click 1
sleep 0.3
xdotool key F6
sleep 0.3
activate
# The pointer rests on the bare desktop inside the rectangle, away from every window.
cx=150 cy=150
xdotool mousemove $cx $cy
sleep 1.2

xdotool key ctrl+alt+z
sleep 1.5
[ "$(count "$videos" boa)" -eq 0 ] || fail "Ctrl+Alt+Z fired the stored Ctrl + Z"

xdotool key ctrl+z
wait_files "$videos" 1 5 boa || fail "Ctrl+Z started no recording; log: $(cat "$work/tarvex.log")"
sleep 0.8
xdotool mousedown 1
sleep 1
xdotool mouseup 1
sleep 0.8
xdotool key ctrl+z
video=$(find "$videos" -name '*.boa' | sed -n 1p)
# Complete once the camera is back with the video (it shows again after the recording).
frames=
for _ in $(seq 300); do
  if info=$("$bin/tvx" info "$video" 2>/dev/null) && xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null 2>&1; then
    frames=$(awk -F': ' '$1 == "frames" { print $2 }' <<<"$info")
    [ -n "$frames" ] && break
  fi
  sleep 0.1
done
[ -n "$frames" ] || fail "the recording was not completed; log: $(cat "$work/tarvex.log")"
stop_tarvex

width=$(awk -F': ' '$1 == "width" { print $2 }' <<<"$info")
height=$(awk -F': ' '$1 == "height" { print $2 }' <<<"$info")
"$bin/tvx" decode "$video" -o "$work/frames.raw"
[ "$frames" -ge 20 ] || fail "only $frames frames in 2.6 s at 100 ms"
# Each frame's 24 x 24 pixels at the pointer: normal (as the first frame shows the cursor), or
# inverted (the normal cursor's pixels replaced by 255 minus each byte), in recorded order.
[ "$width,$height" = "100,100" ] || fail "the video is ${width}x$height, not the rectangle's 100x100"
forms=$(python3 - "$work/frames.raw" "$width" "$height" $((cx - 100)) $((cy - 100)) <<'PY'
import sys
path, w, h, cx, cy = sys.argv[1], *map(int, sys.argv[2:])
size, side = w * h * 3, 24
def crop(data, i):
    rows = []
    for y in range(cy - 2, cy - 2 + side):
        start = i * size + (y * w + cx - 2) * 3
        rows.append(data[start:start + side * 3])
    return b"".join(rows)
data = open(path, "rb").read()
n = len(data) // size  # the frames the player shows
normal = crop(data, 0)
background = bytes.fromhex("c06030")  # blue, green, red of #3060c0
cursor = [p for p in range(0, len(normal), 3) if normal[p:p + 3] != background]
# An opaque pixel of the cursor turns into its negative; its soft edge and shadow (blended with
# the desktop in the normal form, with lime in the inverted one) do not, and the desktop around
# it stays as it is. A normal cursor has no negative pixel at all.
def inverted(c):
    negative = sum(all(c[p + k] == 255 - normal[p + k] for k in range(3)) for p in cursor)
    around = all(c[p:p + 3] == background for p in range(0, len(c), 3) if p not in cursor_set)
    return around and negative >= 20 and negative * 4 >= len(cursor)
cursor_set = set(cursor)
forms = []
for i in range(n):
    c = crop(data, i)
    if c == normal:
        forms.append("N")
    elif cursor and inverted(c):
        forms.append("I")
    else:
        forms.append("?")
print("".join(forms), len(cursor))
PY
)
read -r sequence cursor_pixels <<<"$forms"
[ "$cursor_pixels" -ge 10 ] || fail "no cursor drawn at the pointer in the first frame ($cursor_pixels pixels)"
# Normal, then inverted while the button was held, then normal again: nothing else.
[[ "$sequence" =~ ^N+I+N+$ ]] || fail "cursor forms by frame: $sequence (N normal, I inverted)"
inverted=${sequence//N/}
[ "${#inverted}" -ge 5 ] || fail "only ${#inverted} frames with the button held: $sequence"
pgrep -u "$(id -u)" -x xolthokapp >/dev/null || fail "the hook host ended with Tarvex"
echo "Tarvex shortcut: all checks passed"
