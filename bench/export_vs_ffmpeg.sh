#!/usr/bin/env bash
# Exports the same raw 1920x1080 desktop frames with tvx and with FFmpeg's command line in one
# run, and prints time and size side by side:
#   AVI: Cinepak, tvx export (every frame a key frame, frames compressed on all cores) against
#        ffmpeg -c:v cinepak as it comes, and with every frame a key frame as ours are;
#   GIF: tvx export (a palette a frame, Floyd-Steinberg) against FFmpeg's palettegen and
#        paletteuse, for three scenes.
# tvx reads a BOA file of the frames (made first, not timed); FFmpeg reads the raw frames, so
# tvx's times include decoding the video (printed apart as "boa decode").
# Usage: bench/export_vs_ffmpeg.sh [BUILD_DIR] [AVI_FRAMES] [GIF_FRAMES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build}/bin
avi_frames=${2:-6}
gif_frames=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command, prints its seconds; the processor seconds it used go to $work/cpu.
timed() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1
  read -r wall user system <"$work/time"
  echo "$user + $system" | bc >"$work/cpu"
  echo "$wall"
}
cpu() { cat "$work/cpu"; }
kb() { echo $(( $(stat -c %s "$1") / 1024 )); }
# FFmpeg reading raw frames: ffmpeg "${raw[@]}" FILE OPTIONS... OUTPUT
raw=(-loglevel error -y -f rawvideo -pix_fmt bgr24 -s 1920x1080 -r 10 -i)
# PSNR of an AVI against the raw frames, as FFmpeg's psnr filter reports it.
psnr() {
  ffmpeg -i "$1" -f rawvideo -pix_fmt bgr24 -s 1920x1080 -r 10 -i "$2" -lavfi psnr -f null - 2>&1 |
    sed -n 's/.*average:\([0-9.inf]*\).*/\1/p'
}
row() { printf '%-13s %-34s %9s %8s %9s %8s %8s %8s\n' "$@"; }
ratio() { echo "scale=2; $1 / $2" | bc; }

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
row scene tool seconds cpu-s KB x-time x-size PSNR

# --- AVI, Cinepak
"$bin/scene_frames" pointer+text "$avi_frames" >"$work/avi.raw"
"$bin/tvx" encode --size 1920x1080 --interval 100 -i "$work/avi.raw" "$work/avi.boa"
t_ff=$(timed ffmpeg "${raw[@]}" "$work/avi.raw" -c:v cinepak "$work/ff.avi")
c_ff=$(cpu)
t_ffkey=$(timed ffmpeg "${raw[@]}" "$work/avi.raw" -c:v cinepak -keyint_min 1 -g 1 "$work/ffkey.avi")
c_ffkey=$(cpu)
t_ours=$(timed "$bin/tvx" export "$work/avi.boa" "$work/ours.avi")
c_ours=$(cpu)
t_one=$(timed taskset -c 0 "$bin/tvx" export "$work/avi.boa" "$work/one.avi")
c_one=$(cpu)
cmp -s "$work/ours.avi" "$work/one.avi" || echo "WARNING: one core and all cores wrote different files"
row pointer+text "ffmpeg cinepak" "$t_ff" "$c_ff" "$(kb "$work/ff.avi")" 1.00 1.00 "$(psnr "$work/ff.avi" "$work/avi.raw")"
row pointer+text "ffmpeg cinepak, all key frames" "$t_ffkey" "$c_ffkey" "$(kb "$work/ffkey.avi")" \
  "$(ratio "$t_ffkey" "$t_ff")" "$(ratio "$(kb "$work/ffkey.avi")" "$(kb "$work/ff.avi")")" \
  "$(psnr "$work/ffkey.avi" "$work/avi.raw")"
row pointer+text "tvx export (cinepak, all cores)" "$t_ours" "$c_ours" "$(kb "$work/ours.avi")" \
  "$(ratio "$t_ours" "$t_ff")" "$(ratio "$(kb "$work/ours.avi")" "$(kb "$work/ff.avi")")" \
  "$(psnr "$work/ours.avi" "$work/avi.raw")"
row pointer+text "tvx export on one core" "$t_one" "$c_one" "$(kb "$work/one.avi")" \
  "$(ratio "$t_one" "$t_ff")" "$(ratio "$(kb "$work/one.avi")" "$(kb "$work/ff.avi")")" ""
echo "AVI goal: tvx at most 0.60 x-time of ffmpeg cinepak ($avi_frames frames)."
echo "cpu-s: processor seconds (user + system); on a loaded machine they show the work apart from the wait."

# --- Animated GIF
for scene in pointer+text dense-text scrolling; do
  "$bin/scene_frames" "$scene" "$gif_frames" >"$work/gif.raw"
  "$bin/tvx" encode --size 1920x1080 --interval 100 -i "$work/gif.raw" "$work/gif.boa"
  t_ff=$(timed ffmpeg "${raw[@]}" "$work/gif.raw" -vf "split[a][b];[a]palettegen[p];[b][p]paletteuse" "$work/ff.gif")
  c_ff=$(cpu)
  t_ours=$(timed "$bin/tvx" export "$work/gif.boa" "$work/ours.gif")
  c_ours=$(cpu)
  t_decode=$(timed "$bin/tvx" decode "$work/gif.boa" -o /dev/null)
  c_decode=$(cpu)
  row "$scene" "ffmpeg palettegen+paletteuse" "$t_ff" "$c_ff" "$(kb "$work/ff.gif")" 1.00 1.00 ""
  row "$scene" "tvx export" "$t_ours" "$c_ours" "$(kb "$work/ours.gif")" "$(ratio "$t_ours" "$t_ff")" \
    "$(ratio "$(kb "$work/ours.gif")" "$(kb "$work/ff.gif")")" ""
  row "$scene" "  of which boa decode" "$t_decode" "$c_decode" "" "$(ratio "$t_decode" "$t_ff")" "" ""
done
echo "GIF goal: tvx at most 0.50 x-time of ffmpeg, and x-size below 1.00 ($gif_frames frames)."
