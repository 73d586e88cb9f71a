#!/usr/bin/env bash
# A timed photo started from the tray icon of the real Tarvex (scripts/test runs this inside
# scripts/with-desktop): while the timer runs, the pointer rests on the icon and its hint counts
# the seconds on the screen; the photo holds the desktop without that hint.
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
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
import -window root "$work/before.png"

# A photo timer of 3 seconds, the shortest hide delay, no cursor and no sound.
photos=$XDG_CACHE_HOME/XoltTvx3/Photo
rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$XDG_CONFIG_HOME/Xolt"
mkdir -p "$XDG_CONFIG_HOME/Xolt"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n%s\n' \
  '"AutoSavePriod"=dword:00000001
"AutoSaveNumber"=dword:00000001
"StartMinimized"=dword:00000000
"HideDelay"=dword:00000064
"DrawCursorPhoto"=dword:00000000
"PhotoTimer"=dword:00000bb8
"PlaySound"=dword:00000000' >"$XDG_CONFIG_HOME/Xolt/Tvx3.reg"

"$bin/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!
window=
for _ in $(seq 150); do
  window=$(first xdotool search --onlyvisible --name '^Tarvex3$' 2>/dev/null || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no camera window; log: $(cat "$work/tarvex.log")"
panel=$(first xdotool search --classname '^panel$')
tray_icon=$(xwininfo -tree -id "$panel" | awk '/\("Tarvex" "Tarvex"\)/ { print $1; exit }')
[ -n "$tray_icon" ] || fail "no notification icon in the tray"
sleep 0.5

# Everything above the tray strip, where the hint shows, against the desktop as it was.
rows=$((screen_h - 24))
changed() {
  convert "$1" -crop "${screen_w}x${rows}+0+0" +repage "$work/part.png"
  convert "$work/before.png" -crop "${screen_w}x${rows}+0+0" +repage "$work/ref.png"
  compare -metric AE "$work/part.png" "$work/ref.png" null: 2>&1 || true
}

# A click on the icon starts the timer; the pointer stays on the icon, as a hand does, moving a
# little.
eval "$(xdotool getwindowgeometry --shell "$tray_icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.6
xdotool mousemove $((X + WIDTH / 2 + 1)) $((Y + HEIGHT / 2 + 1))
sleep 1.4
import -window root "$work/timing.png"
[ -z "$(find "$photos" -name '*.bmp' 2>/dev/null)" ] || fail "the photo came before its timer"
during=$(changed "$work/timing.png")
[ "$during" != "0" ] || fail "no hint counted the seconds on the screen while the timer ran"

for _ in $(seq 100); do
  photo=$(find "$photos" -name '*.bmp' 2>/dev/null | sed -n 1p || true)
  [ -n "$photo" ] && break
  sleep 0.1
done
[ -n "${photo:-}" ] || fail "no photo in $photos; log: $(cat "$work/tarvex.log")"
sleep 0.5
size=$(identify -format '%w %h' "$photo")
[ "$size" = "$screen_w $screen_h" ] || fail "photo is $size, the desktop $screen_w $screen_h"
in_photo=$(changed "$photo")
[ "$in_photo" = "0" ] || fail "$in_photo pixels of the photo differ from the desktop: the hint is in it"
echo "Tarvex tray hint: all checks passed"
