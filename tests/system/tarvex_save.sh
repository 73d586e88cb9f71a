#!/usr/bin/env bash
# The real Tarvex's Save on a private desktop (scripts/with-desktop): a photo is taken with the
# shutter, Ctrl+S opens the save dialog "Save Photo", a typed name without an extension is saved
# as a bitmap of the photo's size; the same name again asks the replace question, whose No
# brings the dialog back, where Esc cancels and the file stays as it was.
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
# Waits for a visible window whose name matches, and prints its id.
window_named() {
  local found=
  for _ in $(seq 150); do
    found=$(first xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

photos=$XDG_CACHE_HOME/XoltTvx3/Photo
rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$XDG_CONFIG_HOME/Xolt"
mkdir -p "$work/out"
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')

"$bin/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!
window=$(window_named '^Tarvex3$')
[ -n "$window" ] || fail "no camera window; log: $(cat "$work/tarvex.log")"

xdotool mousemove --window "$window" 288 8 click 1
for _ in $(seq 100); do
  [ -n "$(find "$photos" -name '*.bmp' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$(find "$photos" -name '*.bmp' 2>/dev/null)" ] || fail "no photo taken"
sleep 1

save_with_ctrl_s() {
  xdotool mousemove --window "$window" 120 140 click 1
  sleep 0.3
  xdotool key ctrl+s
  dialog=$(window_named '^Save Photo$')
  [ -n "$dialog" ] || fail "Ctrl+S showed no save dialog; log: $(cat "$work/tarvex.log")"
}

save_with_ctrl_s
sleep 0.3
xdotool key --window "$dialog" ctrl+a
xdotool type --delay 20 "$work/out/shot"
xdotool key Return
for _ in $(seq 100); do [ -s "$work/out/shot.bmp" ] && break; sleep 0.1; done
[ -s "$work/out/shot.bmp" ] || fail "no shot.bmp written; log: $(cat "$work/tarvex.log")"
sleep 0.5
size=$(identify -format '%w %h' "$work/out/shot.bmp")
[ "$size" = "$screen_w $screen_h" ] || fail "saved photo is $size, the desktop $screen_w $screen_h"

# The same name again: the replace question; No shows the dialog again, Esc cancels it.
printf 'old' >"$work/out/shot.bmp"
save_with_ctrl_s
sleep 0.3
xdotool key --window "$dialog" ctrl+a
xdotool type --delay 20 "$work/out/shot"
xdotool key Return
question=$(window_named '^Tarvex v3$')
[ -n "$question" ] || fail "no replace question"
sleep 0.3
xdotool key n
again=$(window_named '^Save Photo$')
[ -n "$again" ] || fail "No did not bring the save dialog back"
sleep 0.3
xdotool key Escape
sleep 1
[ "$(cat "$work/out/shot.bmp")" = "old" ] || fail "a cancelled save changed the file"
xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null || fail "camera window gone"
echo "Tarvex save: all checks passed"
