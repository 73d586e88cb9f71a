#!/usr/bin/env bash
# A long recording with sound, as a user makes one: 1920x1080, a scrolling terminal and a moving
# pointer, 10 frames a second, encoded after the stop (the default). Prints the peak resident
# memory, and the video's duration (frames x interval) beside the sound's (its data length), which
# must not drift apart. Runs inside a private desktop of its own, whose sound input hears the
# null sink.
# Usage: bench/record_long.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TVX_BENCH_DESKTOP:-}" ]; then
  TVX_BENCH_DESKTOP=1 TVX_SCREEN=1920x1080x24 exec "$root/scripts/with-desktop" bash "$0" "$@"
fi
bin=${1:-$root/build}/bin
seconds=${2:-600}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/bench/recording_scene.sh"
start_recording_scene

echo "1920x1080, scrolling terminal, moving pointer, ${seconds} s at 10 fps, sound on, encode after"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f '%e %U %S %M' -o "$work/time" "$bin/tvx" record --encode after --cursor \
  --sound on --format 9 --stats -o "$work/long" >"$work/out" 2>"$work/err" </dev/null &
pid=$!
sleep "$seconds"
pkill -INT -P "$pid" || true
wait "$pid" || true
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r wall user sys rss < <(tail -n1 "$work/time")
frames=$("$bin/tvx" info "$work/long.boa" | sed -n 's/^frames: //p')
interval=$("$bin/tvx" info "$work/long.boa" | sed -n 's/^interval: \([0-9]*\).*/\1/p')
info() { "$bin/tvx" info "$work/long.wav" | sed -n "s/^$1: //p"; }
sound=$(echo "scale=3; $(info data) / ($(info rate) * $(info channels) * $(info bits) / 8)" | bc)
echo "peak resident: $(( rss / 1024 )) MB (goal: under 400 MB)"
echo "cpu: $(echo "scale=3; ($user + $sys) / $seconds" | bc) s per recorded second; wall $wall s"
echo "video: $frames frames x $interval ms = $(echo "scale=3; $frames * $interval / 1000" | bc) s"
echo "sound: $sound s"
echo "files: $(stat -c %s "$work/long.boa") + $(stat -c %s "$work/long.wav") bytes"
sed 's/^/  /' "$work/err"
