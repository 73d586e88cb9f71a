#!/usr/bin/env bash
# The capture sound is heard after every photo: the real Tarvex on the private desktop of
# scripts/with-desktop takes ten photos in a row while the null sink's monitor is recorded, and
# the recording must hold ten separate sounds. Closing the program afterwards ends it with status
# 0: a sanitizer build started by hand, without the tests' LSAN_OPTIONS, reports no leak either.
set -euo pipefail
bin=$1
photos_wanted=10
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${PULSE_SERVER:-}" ] || fail "needs the sound server of scripts/with-desktop"
command -v parec >/dev/null || fail "needs parec (pulseaudio-utils)"
work=$(mktemp -d)
pid=
recorder=
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

photos=$XDG_CACHE_HOME/XoltTvx3/Photo
rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$XDG_CONFIG_HOME/Xolt"
count_photos() { find "$photos" -name '*.bmp' 2>/dev/null | wc -l; }

env -u LSAN_OPTIONS "$bin/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Tarvex3$' 2>/dev/null | sed -n 1p || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no camera window; log: $(cat "$work/tarvex.log")"
sleep 0.5

parec --latency-msec=20 -d tvx_null.monitor --raw --format=s16le --channels=1 --rate=22050 \
  >"$work/sound.raw" &
recorder=$!
for _ in $(seq 100); do [ -s "$work/sound.raw" ] && break; sleep 0.05; done
[ -s "$work/sound.raw" ] || fail "the monitor of the null sink gives nothing to record"

for i in $(seq "$photos_wanted"); do
  xdotool mousemove --window "$window" 288 8 click 1
  for _ in $(seq 100); do [ "$(count_photos)" -ge "$i" ] && break; sleep 0.1; done
  [ "$(count_photos)" -ge "$i" ] || fail "photo $i was not taken; log: $(cat "$work/tarvex.log")"
  # Past the sound (a quarter of a second) and into the next second, so each photo has its own
  # date name and each sound its own stretch of silence around it.
  sleep 1.1
done
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=

# Sounds in the recording: runs of loud 20 ms blocks, split by at least 200 ms of silence. A
# sound counts as heard when it reaches half the loudness of the sound file.
heard=$(python3 - "$work/sound.raw" "$bin/takephoto1.wav" <<'PY'
import array, sys, wave
def peak(values):
    return max((abs(x) for x in values), default=0)
with wave.open(sys.argv[2]) as sound:
    played = array.array("h", sound.readframes(sound.getnframes()))
samples = array.array("h")
data = open(sys.argv[1], "rb").read()
samples.frombytes(data[: len(data) & ~1])
block, quiet_blocks, loud = 441, 10, 3000
peaks, silent_run = [], quiet_blocks
for start in range(0, len(samples), block):
    level = peak(samples[start : start + block])
    if level > loud:
        if silent_run >= quiet_blocks:
            peaks.append(0)
        peaks[-1] = max(peaks[-1], level)
        silent_run = 0
    else:
        silent_run += 1
print(sum(1 for p in peaks if p >= peak(played) // 2), len(peaks))
PY
)
read -r heard sounds <<<"$heard"
echo "capture sound heard in full after $heard of $photos_wanted photos ($sounds sounds in all)"
[ "$heard" -eq "$photos_wanted" ] && [ "$sounds" -eq "$photos_wanted" ] ||
  fail "the capture sound was heard in full $heard times ($sounds in all) for $photos_wanted photos"

xdotool mousemove --window "$window" 120 140 click 1
sleep 0.3
xdotool key ctrl+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Tarvex still runs after Ctrl+X"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Tarvex ended with status $status; log: $(cat "$work/tarvex.log")"
echo "Tarvex sound: all checks passed"
