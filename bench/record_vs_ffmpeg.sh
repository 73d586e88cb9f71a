#!/usr/bin/env bash
# Records the same live 1920x1080 desktop (a scrolling terminal and a moving pointer) with
# tvx record and with FFmpeg's X11 grabber (libx264rgb ultrafast qp 0, and qtrle), one after the
# other in one run, and prints for each: CPU seconds per recorded second, output MB per second,
# peak resident memory, and frames against the frames the time asks for. Then tvx alone at
# 30 fps: grabs missed. Runs inside a private desktop of its own.
# Usage: bench/record_vs_ffmpeg.sh [BUILD_DIR] [SECONDS] [SECONDS_AT_30_FPS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TVX_BENCH_DESKTOP:-}" ]; then
  TVX_BENCH_DESKTOP=1 TVX_SCREEN=1920x1080x24 exec "$root/scripts/with-desktop" bash "$0" "$@"
fi
bin=${1:-$root/build}/bin
seconds=${2:-20}
seconds30=${3:-60}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/bench/recording_scene.sh"
start_recording_scene

# Runs a recorder for the given seconds, ended by SIGINT; prints "cpu_seconds peak_rss_kb".
measure() {
  local secs=$1
  shift
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" </dev/null &
  local pid=$!
  sleep "$secs"
  pkill -INT -P "$pid" || true
  wait "$pid" || true
  # The last line: time writes a line of its own first when the status is not 0.
  read -r user sys rss < <(tail -n1 "$work/time")
  echo "$(echo "$user + $sys" | bc) $rss"
}
frames_ff() {
  ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
    -of csv=p=0 "$1"
}
row() { # name secs cpu rss bytes frames fps
  printf '%-22s %8.3f %8.2f %8d %7s/%-5s\n' "$1" "$(echo "scale=4; $3 / $2" | bc)" \
    "$(echo "scale=4; $5 / 1048576 / $2" | bc)" "$(( $4 / 1024 ))" "$6" "$(( $2 * $7 ))"
}

echo "1920x1080 desktop, scrolling terminal and moving pointer, $seconds s at 10 fps"
printf '%-22s %8s %8s %8s %13s\n' recorder cpu-s/s MB/s peak-MB frames/asked
for mode in after during; do
  read -r cpu rss < <(measure "$seconds" "$bin/tvx" record --encode "$mode" --cursor \
    --sound off --stats -o "$work/tvx-$mode")
  frames=$("$bin/tvx" info "$work/tvx-$mode.boa" | sed -n 's/^frames: //p')
  row "tvx ($mode)" "$seconds" "$cpu" "$rss" "$(stat -c %s "$work/tvx-$mode.boa")" "$frames" 10
  sed 's/^/    /' "$work/err"
done
grab=(ffmpeg -loglevel error -y -f x11grab -framerate 10 -video_size 1920x1080 -i "$DISPLAY")
read -r cpu rss < <(measure "$seconds" "${grab[@]}" -c:v libx264rgb -preset ultrafast -qp 0 \
  "$work/x264.mkv")
row "ffmpeg libx264rgb" "$seconds" "$cpu" "$rss" "$(stat -c %s "$work/x264.mkv")" \
  "$(frames_ff "$work/x264.mkv")" 10
read -r cpu rss < <(measure "$seconds" "${grab[@]}" -c:v qtrle "$work/qtrle.mov")
row "ffmpeg qtrle" "$seconds" "$cpu" "$rss" "$(stat -c %s "$work/qtrle.mov")" \
  "$(frames_ff "$work/qtrle.mov")" 10

echo
echo "tvx at 30 fps (interval 33 ms) for $seconds30 s, encoded while recording and after"
for mode in during after; do
  read -r cpu rss < <(measure "$seconds30" "$bin/tvx" record --interval 33 --encode "$mode" \
    --cursor --sound off --stats -o "$work/tvx30-$mode")
  frames=$("$bin/tvx" info "$work/tvx30-$mode.boa" | sed -n 's/^frames: //p')
  echo "  $mode: $frames frames, cpu $(echo "scale=3; $cpu / $seconds30" | bc) s/s," \
    "peak $(( rss / 1024 )) MB; $(tr '\n' ' ' <"$work/err")"
  rm -f "$work/tvx30-$mode.boa"
done
echo "cpu-s/s: user + system CPU seconds per recorded second. A grab missed at 30 fps shows as"
echo "Frames grabbed below Frames written (the missed frame repeats the one before)."
