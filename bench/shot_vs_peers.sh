#!/usr/bin/env bash
# Times a photo of the whole 1920x1080 screen by `tvx shot` (24-bit BMP) against scrot and maim
# (PNG) in one run, on a private desktop that shows a synthetic desktop scene, and prints the
# mean time of each beside scrot's. Usage: bench/shot_vs_peers.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build}/bin
runs=${2:-20}
# The same screen every time: a desktop of our own.
if [ -z "${TVX_SHOT_BENCH_DESKTOP:-}" ]; then
  TVX_SHOT_BENCH_DESKTOP=1 TVX_SCREEN=1920x1080x24 exec "$root/scripts/with-desktop" \
    bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A desktop full of text and windows (the side-by-side codec script's "dense-text" scene).
"$bin/scene_frames" dense-text 1 | convert -size 1920x1080 -depth 8 bgr:- "$work/scene.ppm"
display -window root "$work/scene.ppm" || true # sets the background, then reports 1

now() { date +%s%N; }
declare -A total=()
tools=(tvx scrot maim)
shoot() {
  case $1 in
  tvx) "$bin/tvx" shot -o "$work/tvx.bmp" ;;
  scrot) scrot --overwrite "$work/scrot.png" ;;
  maim) maim "$work/maim.png" ;;
  esac
}
for tool in "${tools[@]}"; do
  shoot "$tool" # once unmeasured: programs and libraries in the page cache for everyone
  total[$tool]=0
done
# Turn by turn, so a busy moment of the machine hits every tool alike.
for _ in $(seq "$runs"); do
  for tool in "${tools[@]}"; do
    start=$(now)
    shoot "$tool"
    end=$(now)
    total[$tool]=$((total[$tool] + end - start))
  done
done

ms() { echo "scale=1; ${total[$1]} / 1000000 / $runs" | bc; }
printf '%-6s %-5s %9s %9s %9s\n' tool file ms/shot x-scrot KB
for tool in "${tools[@]}"; do
  file=$(ls "$work/$tool".*)
  printf '%-6s %-5s %9s %9s %9s\n' "$tool" "${file##*.}" "$(ms "$tool")" \
    "$(echo "scale=2; ${total[$tool]} / ${total[scrot]}" | bc)" $(($(stat -c %s "$file") / 1024))
done
