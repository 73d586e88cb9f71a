#!/usr/bin/env bash
# tvx record on a private desktop: the video lasts as long as the recording and shows the screen
# as it changed, finishes on --seconds, SIGINT and SIGTERM, goes to the video directory under a
# date name without -o, and a recording killed outright decodes up to its last flush and is
# completed by tvx repair.
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${TVX_RECORD_PRIVATE_DESKTOP:-}" ]; then
  TVX_RECORD_PRIVATE_DESKTOP=1 TVX_SCREEN=640x480x24 exec "$root/scripts/with-desktop" \
    bash "$0" "$@"
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
tvx=$bin/tvx

# Frames in the file (the reader's count) and whether its zlib stream is whole.
frames() { "$tvx" info "$1" | sed -n 's/^frames: //p'; }
complete() {
  python3 - "$1" <<'PY'
import sys, zlib
d = zlib.decompressobj()
d.decompress(open(sys.argv[1], 'rb').read())
sys.exit(0 if d.eof and not d.unused_data else 1)
PY
}

# 1. Two seconds at 100 ms are 20 frames, however the ticks fell; the root turns from red to
# blue half-way, and the decoded frames show red first and blue last, in that order.
xsetroot -solid '#ff0000'
# The recording's clock starts once the sound input is open, when the wave file is there: the
# root turns blue a second after that, however long the start took on a busy machine.
(for _ in $(seq 250); do [ -e "$work/colours.wav" ] && break; sleep 0.02; done
  sleep 1
  xsetroot -solid '#0000ff') &
out=$("$tvx" record --target rect:0,0,64,48 --seconds 2 --stats -o "$work/colours" \
  2>"$work/stats") || fail "tvx record failed: $(cat "$work/stats")"
# The private desktop has a sound server, so the sound is recorded beside the video, under the
# same name, as a wave file.
[ "$out" = "$work/colours.boa"$'\n'"$work/colours.wav" ] || fail "printed '$out'"
"$tvx" info "$work/colours.wav" | grep -q '^format: WAV$' || fail "the sound is no wave file"
complete "$work/colours.boa" || fail "the video is not complete"
[ "$(frames "$work/colours.boa")" = 20 ] || fail "$(frames "$work/colours.boa") frames, not 20"
grep -q '^Frames written: 20$' "$work/stats" || fail "stats: $(cat "$work/stats")"
grep -q '^Frames grabbed: ' "$work/stats" || fail "stats: $(cat "$work/stats")"
grep -q '^Largest queue: ' "$work/stats" || fail "stats: $(cat "$work/stats")"
"$tvx" decode "$work/colours.boa" -o "$work/colours.raw"
python3 - "$work/colours.raw" <<'PY' || fail "the frames do not follow the screen"
import sys
data = open(sys.argv[1], 'rb').read()
size = 64 * 48 * 3
colours = ['red' if data[i:i + 3] == b'\x00\x00\xff' else
           'blue' if data[i:i + 3] == b'\xff\x00\x00' else 'other'
           for i in range(0, len(data), size)]
assert colours[0] == 'red' and colours[-1] == 'blue', colours
turn = colours.index('blue')
assert 3 <= turn <= 17 and set(colours[:turn]) == {'red'} and set(colours[turn:]) == {'blue'}, colours
PY

# 2. SIGINT and SIGTERM finish the file; without -o it goes to the video directory under a date
# name (and its sound, when there is one, under the same name in the audio directory).
for signal in INT TERM; do
  "$tvx" record --target rect:0,0,32,32 >"$work/paths" 2>"$work/err" &
  pid=$!
  pids+=("$pid")
  sleep 1.2
  kill -"$signal" "$pid"
  wait "$pid" || fail "SIG$signal: status $?: $(cat "$work/err")"
  video=$(head -n1 "$work/paths")
  case "$video" in
    "$XDG_CACHE_HOME"/XoltTvx3/Video/20??-??-??,??-??-??*.boa) ;;
    *) fail "SIG$signal: video at '$video'" ;;
  esac
  complete "$video" || fail "SIG$signal: not complete"
  n=$(frames "$video")
  # The clock starts once the sound input is open, which may take most of the 1.2 s on a busy
  # machine; the sound below tells how long the recording really ran.
  [ "$n" -ge 1 ] && [ "$n" -le 14 ] || fail "SIG$signal: $n frames after about 1.2 s"
  [ "$(wc -l <"$work/paths")" -eq 2 ] || fail "SIG$signal: no sound file: $(cat "$work/err")"
  sound=$(sed -n 2p "$work/paths")
  case "$sound" in
    "$XDG_CACHE_HOME"/XoltTvx3/Audio/*.wav) ;;
    *) fail "SIG$signal: sound at '$sound'" ;;
  esac
  [ "$(basename "$sound" .wav)" = "$(basename "$video" .boa)" ] || fail "names differ: $sound"
  "$tvx" info "$sound" | grep -q '^format: WAV$' || fail "SIG$signal: the sound is no wave file"
  # Video and sound last equally long: frames x 100 ms against the sound's length, within a frame
  # (the stop falls somewhere within the last frame's time).
  "$tvx" info "$sound" >"$work/sound.info"
  python3 - "$work/sound.info" "$n" <<'PY' || fail "SIG$signal: sound and video lengths differ"
import sys
info = dict(line.split(': ', 1) for line in open(sys.argv[1]).read().splitlines())
seconds = int(info['data']) / (int(info['rate']) * int(info['channels']) * int(info['bits']) // 8)
video = int(sys.argv[2]) * 0.1
print(f'sound {seconds:.3f} s, video {video:.3f} s', file=sys.stderr)
sys.exit(0 if video - 0.15 <= seconds <= video + 0.15 else 1)
PY
done

# 3. Killed outright while encoding as it records: the file decodes up to the last flush (about
# a second back), and tvx repair writes it as a complete video.
(for c in '#102030' '#405060' '#708090' '#a0b0c0' '#d0e0f0' '#f0e0d0' '#c0b0a0' '#908070'; do
  xsetroot -solid "$c"; sleep 0.3; done) &
pids+=($!)
"$tvx" record --target rect:0,0,64,48 --encode during -o "$work/killed" 2>/dev/null &
pid=$!
pids+=("$pid")
sleep 2.5
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
complete "$work/killed.boa" && fail "a killed recording cannot be complete"
"$tvx" decode "$work/killed.boa" -o "$work/killed.raw"
read_frames=$(( $(stat -c %s "$work/killed.raw") / (64 * 48 * 3) ))
[ "$read_frames" -ge 10 ] || fail "only $read_frames frames readable after 2.5 s"
"$tvx" repair "$work/killed.boa" "$work/repaired.boa" >"$work/repair.out"
[ "$(cat "$work/repair.out")" = "$read_frames frames" ] || fail "repair: $(cat "$work/repair.out")"
complete "$work/repaired.boa" || fail "the repaired video is not complete"
[ "$(frames "$work/repaired.boa")" = "$read_frames" ] || fail "repaired: $(frames "$work/repaired.boa")"
# The same pictures (a last frame equal to the one before is in the file, but never delivered).
"$tvx" decode "$work/repaired.boa" -o "$work/repaired.raw"
cmp -s -n "$(stat -c %s "$work/repaired.raw")" "$work/killed.raw" "$work/repaired.raw" ||
  fail "the repaired frames differ"

# 4. Refusals: an existing file is never replaced; repair of what is no video writes nothing.
echo "keep" >"$work/taken.boa"
if "$tvx" record --seconds 1 -o "$work/taken" 2>"$work/err"; then fail "replaced a file"; fi
grep -q 'Cannot create file' "$work/err" || fail "message: $(cat "$work/err")"
[ "$(cat "$work/taken.boa")" = keep ] || fail "the existing file changed"
if "$tvx" repair "$work/taken.boa" "$work/none.boa" 2>"$work/err"; then fail "repaired junk"; fi
[ -s "$work/err" ] || fail "repair said nothing"
[ ! -e "$work/none.boa" ] || fail "repair left a file"
if "$tvx" record --encode sometimes 2>/dev/null; then fail "took a bad --encode"; fi
echo "tvx record: all passed"
