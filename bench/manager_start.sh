#!/usr/bin/env bash
# The files manager started on a big folder, as a user who captures all day has one: 1000 photos
# of 1920x1080 (6 GB of bitmaps) and 200 screen recordings. Measures, on a private 1920x1080
# desktop: the time from the start to the main window shown, to the window answering a key (End
# selects the oldest tile), and to every photo's thumbnail made with an empty thumbnail cache
# (cold) and, at a second start, to the window answering with the cache filled (warm); then the
# switch to the videos (F6). Goals: shown and answering within 1 s; thumbnails within 10 s cold.
# Usage: bench/manager_start.sh [BUILD_DIR]   (about 7 GB of scratch space in $TMPDIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TVX_BENCH_DESKTOP:-}" ]; then
  TVX_BENCH_DESKTOP=1 TVX_SCREEN=1920x1080x24 exec "$root/scripts/with-desktop" bash "$0" "$@"
fi
bin=${1:-$root/build}/bin
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p "$work/photos" "$work/videos" "$work/audio" "$XDG_CONFIG_HOME/Xolt" "$XDG_CACHE_HOME"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"PhotoPath"="%s/"\n"VideoPath"="%s/"\n"AudioPath"="%s/"\n"AutoSavePriod"=dword:00000002\n"AutoSaveNumber"=dword:000003e8\n' \
  "$work/photos" "$work/videos" "$work/audio" >"$XDG_CONFIG_HOME/Xolt/Tvx3.reg"

# The folder: one real photo and one real recording of this desktop under many date names.
xterm -fn fixed -geometry 200x60+0+0 -e bash -c 'ls -lR /usr/share | head -3000; sleep 3600' &
sleep 1
"$bin/tvx" shot -o "$work/shot.bmp" >/dev/null
"$bin/tvx" record --seconds 2 --sound off --target rect:0,0,1280,800 -o "$work/rec" >/dev/null
year=$(date +%Y)
for i in $(seq 0 999); do
  cp "$work/shot.bmp" "$work/photos/$(printf '%s-12-%02d,%02d-%02d-%02d.bmp' "$year" \
    $((1 + i / 60 % 28)) $((i / 60 % 24)) $((i % 60)) $((i % 60)))"
done
for i in $(seq 0 199); do
  cp "$work/rec.boa" "$work/videos/$(printf '%s-11-%02d,%02d-%02d-00.boa' "$year" \
    $((1 + i / 60 % 28)) $((i / 60 % 24)) $((i % 60)))"
done
sync
now() { date +%s.%N; }
since() { echo "scale=3; $(now) - $1" | bc; }
tiles=$work/tiles.txt
thumbnails() { find "$XDG_CACHE_HOME/thumbnails/normal" -name '*.png' 2>/dev/null | wc -l; }

run() { # label
  rm -f "$tiles"
  local start
  start=$(now)
  TVX_MANAGER_TILES=$tiles "$bin/Manager" >"$work/manager.log" 2>&1 &
  pid=$!
  local window=
  until window=$(xdotool search --onlyvisible --name '^Tavrex Files Manager$' 2>/dev/null | head -n1) &&
    [ -n "$window" ]; do sleep 0.01; done
  local shown
  shown=$(since "$start")
  xdotool key --window "$window" End
  # The oldest tile, the last line before the selection hint, is then the one selected.
  until [ -f "$tiles" ] && tail -n 2 "$tiles" | head -n1 | grep -q ' selected$'; do
    sleep 0.01
  done
  local answered
  answered=$(since "$start")
  echo "$1: window shown ${shown} s, End answered ${answered} s after the start"
  if [ "$1" = cold ]; then
    until [ "$(thumbnails)" -ge 1000 ]; do sleep 0.05; done
    echo "$1: 1000 photo thumbnails made $(since "$start") s after the start"
  fi
  local switch
  switch=$(now)
  xdotool key --window "$window" F6
  until grep -q '\.boa' "$tiles" 2>/dev/null; do sleep 0.01; done
  echo "$1: F6 showed the 200 videos' tiles in $(since "$switch") s"
  if [ "$1" = cold ]; then
    until [ "$(thumbnails)" -ge 1200 ]; do sleep 0.05; done
    echo "$1: 200 video thumbnails made $(since "$switch") s after F6"
  fi
  local rss
  rss=$(awk '/VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status")
  echo "$1: peak resident ${rss} MB"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
echo "1000 photos 1920x1080 and 200 videos; load average $(cut -d' ' -f1-3 /proc/loadavg)"
run cold
run warm
