#!/usr/bin/env bash
# Encodes the same raw 1920x1080 desktop frames with tvx (BOA, level 9) and with FFmpeg's lossless
# screen codecs (qtrle, libx264rgb ultrafast qp 0, zmbv) in one run, and prints time per frame and
# file size, each beside BOA's. Usage: bench/boa_vs_ffmpeg.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build}/bin
frames=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
# Runs a command, prints its milliseconds per frame.
timed() {
  local start end
  start=$(now)
  "$@" >/dev/null 2>&1
  end=$(now)
  echo "scale=2; ($end - $start) / 1000000 / $frames" | bc
}
ff() { ffmpeg -loglevel error -y -f rawvideo -pix_fmt bgr24 -s 1920x1080 -r 10 -i "$work/in.raw" "$@"; }

printf '%-13s %-22s %10s %10s %9s %9s\n' scene encoder ms/frame KB x-time x-size
for scene in unchanged pointer+text dense-text scrolling full-change; do
  "$bin/scene_frames" "$scene" "$frames" >"$work/in.raw"
  cat "$work/in.raw" >/dev/null # warm the page cache for everyone alike
  declare -A ms=() kb=()
  ms[boa]=$(timed "$bin/tvx" encode --size 1920x1080 --level 9 -i "$work/in.raw" "$work/out.boa")
  kb[boa]=$(( $(stat -c %s "$work/out.boa") / 1024 ))
  ms[boa-exact]=$(timed "$bin/tvx" encode --size 1920x1080 --level 9 --exact-level -i "$work/in.raw" "$work/exact.boa")
  kb[boa-exact]=$(( $(stat -c %s "$work/exact.boa") / 1024 ))
  ms[qtrle]=$(timed ff -c:v qtrle "$work/out.mov")
  kb[qtrle]=$(( $(stat -c %s "$work/out.mov") / 1024 ))
  ms[x264rgb]=$(timed ff -c:v libx264rgb -preset ultrafast -qp 0 "$work/out.mkv")
  kb[x264rgb]=$(( $(stat -c %s "$work/out.mkv") / 1024 ))
  ms[zmbv]=$(timed ff -c:v zmbv "$work/out.avi")
  kb[zmbv]=$(( $(stat -c %s "$work/out.avi") / 1024 ))
  for enc in boa boa-exact qtrle x264rgb zmbv; do
    xt=$(echo "scale=2; ${ms[$enc]} / ${ms[boa]}" | bc)
    xs=$(echo "scale=2; ${kb[$enc]} / (${kb[boa]} + 1)" | bc)
    printf '%-13s %-22s %10s %10s %9s %9s\n' "$scene" "$enc" "${ms[$enc]}" "${kb[$enc]}" "$xt" "$xs"
  done
  unset ms kb
done
echo "x-time and x-size: the encoder's time and size divided by BOA's (level 9 as recorded)."
echo "boa-exact: BOA with zlib's own level-9 match search. FFmpeg uses its default threads."
