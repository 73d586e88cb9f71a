#!/usr/bin/env bash
# The real Manager on the private desktop (scripts/with-desktop) over a folder of date-named
# photos: the day headings and tiles show newest first with the newest selected, a photo that
# `tvx shot` writes appears without a restart, Ctrl+A then Ctrl+C puts the files on the clipboard
# as a file list, Del asks first (Esc keeps the files, Yes deletes them), and closing stores the
# window's place.
set -euo pipefail
bin=$(cd "$1" && pwd -P)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${XDG_CACHE_HOME:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "needs private XDG dirs"
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work" "$XDG_CONFIG_HOME/Xolt"
}
trap cleanup EXIT

photos=$work/photos
mkdir -p "$photos" "$work/videos" "$work/audio"
store=$XDG_CONFIG_HOME/Xolt/Tvx3.reg
mkdir -p "$(dirname "$store")"
# 1000 months: the clean-up at close keeps the photos of 2007.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"PhotoPath"="%s/"\n"VideoPath"="%s/"\n"AudioPath"="%s/"\n"AutoSavePriod"=dword:00000002\n"AutoSaveNumber"=dword:000003e8\n' \
  "$photos" "$work/videos" "$work/audio" >"$store"

"$bin/tvx" shot -o "$work/shot.bmp" >/dev/null
for name in 2007-03-05,09-00-00 2007-03-05,14-07-55 2007-03-04,23-59-59 2007-00-05,10-00-00; do
  cp "$work/shot.bmp" "$photos/$name.bmp"
done
cp "$work/shot.bmp" "$photos/notes.bmp"

tiles=$work/tiles.txt
TVX_MANAGER_TILES=$tiles "$bin/Manager" >"$work/manager.log" 2>&1 &
pid=$!
first() { "$@" | sed -n 1p; }
await() {
  local name=$1 found=
  for _ in $(seq 200); do
    found=$(first xdotool search --onlyvisible --name "$name" 2>/dev/null || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}
# The window by that name while it is still shown, empty once it is gone.
shown() { first xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
# Waits until the dump of the tiles matches a pattern (grep -E, across its lines joined by "|").
await_tiles() {
  for _ in $(seq 100); do
    [ -f "$tiles" ] && tr '\n' '|' <"$tiles" | grep -Eq "$1" && return 0
    sleep 0.1
  done
  fail "tiles never matched $1; they are: $(tr '\n' '|' <"$tiles" 2>/dev/null)"
}

window=$(await '^Tavrex Files Manager$')
[ -n "$window" ] || fail "no main window; log: $(cat "$work/manager.log")"
await_tiles '^heading March 05 2007\|tile 14:07:55 2007-03-05,14-07-55.bmp selected\|tile 09:00:00 2007-03-05,09-00-00.bmp\|heading March 04 2007\|tile 23:59:59 2007-03-04,23-59-59.bmp\|1 file selected\|$'

# The window is painted: its tile area holds the highlight of the selected tile's caption.
import -window "$window" "$work/window.png"
[ "$(convert "$work/window.png" -format '%k' info:)" -gt 20 ] || fail "the window looks blank"

# A photo taken now comes first under today's heading, without a restart; the file selected
# before stays selected.
"$bin/tvx" shot >/dev/null
today=$(LC_ALL=C date '+%B %d %Y')
await_tiles "^heading $today\|tile [0-9:]{8} [0-9-]{10},[0-9-]{8}\.bmp\|heading March 05 2007\|tile 14:07:55 2007-03-05,14-07-55.bmp selected"
taken=$(sed -n 2p "$tiles" | cut -d' ' -f3)
[ -f "$photos/$taken" ] || fail "the new tile names $taken, which is not in the folder"

# Enter views the selected photo in the viewer; Ctrl+P shows its properties, which Esc closes.
xdotool windowactivate --sync "$window" key Return
[ -n "$(await '^2007-03-05,14-07-55\.bmp$')" ] || fail "Enter showed no viewer for the selected photo"
xdotool windowactivate --sync "$window" key ctrl+p
properties=$(await '^Properties$')
[ -n "$properties" ] || fail "Ctrl+P showed no properties window"
xdotool windowactivate --sync "$properties" key Escape
for _ in $(seq 50); do [ -z "$(shown '^Properties$')" ] && break; sleep 0.1; done
[ -z "$(shown '^Properties$')" ] || fail "Esc did not close the properties window"

# Ctrl+A, Ctrl+C: the clipboard holds the four shown files as a list of file URIs, and for the
# desktop's file managers the same list to copy.

xdotool windowactivate --sync "$window"
xdotool key --window "$window" ctrl+a
await_tiles '4 files selected'
xdotool key --window "$window" ctrl+c
for _ in $(seq 50); do
  xclip -o -selection clipboard -t text/uri-list >"$work/uris" 2>/dev/null && break
  sleep 0.1
done
for name in "$taken" 2007-03-05,14-07-55.bmp 2007-03-05,09-00-00.bmp 2007-03-04,23-59-59.bmp; do
  grep -q "^file://$photos/${name//,/%2C}"$'\r'"\?$" "$work/uris" ||
    grep -q "^file://$photos/$name"$'\r'"\?$" "$work/uris" ||
    fail "clipboard list lacks $name: $(cat "$work/uris")"
done
[ "$(grep -c '^file://' "$work/uris")" -eq 4 ] || fail "clipboard list: $(cat "$work/uris")"
xclip -o -selection clipboard -t x-special/gnome-copied-files >"$work/copied"
[ "$(head -n1 "$work/copied")" = copy ] || fail "copied files list: $(cat "$work/copied")"
[ "$(grep -c '^file://' "$work/copied")" -eq 4 ] || fail "copied files: $(cat "$work/copied")"

# Del asks first; Esc keeps the files.
xdotool key --window "$window" Delete
box=$(await '^Tarvex Files Manager$')
[ -n "$box" ] || fail "Delete did not ask"
xdotool windowactivate --sync "$box" key Escape
sleep 1
[ "$(ls "$photos" | wc -l)" -eq 6 ] || fail "Esc deleted files: $(ls "$photos")"
# Yes deletes the four shown files; the others stay.
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Delete
box=$(await '^Tarvex Files Manager$')
[ -n "$box" ] || fail "Delete did not ask again"
xdotool windowactivate --sync "$box" key y
await_tiles '^\(no files\)\|No file selected\|$'
[ "$(ls "$photos" | sort | tr '\n' ' ')" = "2007-00-05,10-00-00.bmp notes.bmp " ] ||
  fail "left after deleting: $(ls "$photos")"

# Closing stores the window's place.
xdotool windowactivate --sync "$window" key ctrl+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+X did not close the window"
pid=
grep -q '"ManagerProLeft"=dword:' "$store" || fail "no window place stored: $(cat "$store")"
echo ok
