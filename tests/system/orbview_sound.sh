#!/usr/bin/env bash
# A lesson's sound is heard from the start of its playback; a lesson without sound stays silent.
# The null sink's monitor of scripts/with-desktop is recorded while the player runs.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${PULSE_SERVER:-}" ] || fail "needs the sound server of scripts/with-desktop"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

ffmpeg -loglevel error -f lavfi -i testsrc=size=80x60:rate=10 -frames:v 100 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 80x60 --interval 100 "$work/s.boa"
ffmpeg -loglevel error -f lavfi -i testsrc2=size=16x16:rate=10 -frames:v 50 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 16x16 --interval 200 "$work/m.boa"
: >"$work/t.bin"
printf 'Listen.' >"$work/d.txt"
sox -n -r 22050 -c 1 -b 16 "$work/v.wav" synth 10 sine 440 vol 0.5
for sound in with without; do
  extra=()
  [ "$sound" = with ] && extra=(--sound "$work/v.wav")
  "$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
    --description "$work/d.txt" --scale 1 "${extra[@]}" "$work/$sound.mtv"
done

# The loudest sample the sink plays during two seconds of the lesson.
loudest() {
  "$bin/ManHelp" "$work/$1.mtv" &
  local player=$!
  pids+=($player)
  xdotool search --sync --limit 1 --name '^Tarvex Files Manager Help$' >/dev/null ||
    fail "no player window"
  timeout 2 parec -d tvx_null.monitor --raw --format=s16le --channels=1 --rate=22050 \
    >"$work/$1.raw" || true
  kill "$player"
  wait "$player" 2>/dev/null || true
  python3 -c 'import array,sys; b=open(sys.argv[1],"rb").read(); a=array.array("h", b[:len(b)//2*2]); print(max((abs(x) for x in a), default=0))' "$work/$1.raw"
}
level=$(loudest with)
[ "$level" -gt 4000 ] || fail "the lesson's sound was not heard (loudest sample $level)"
level=$(loudest without)
[ "$level" -lt 100 ] || fail "a lesson without sound made sound (loudest sample $level)"
