#!/usr/bin/env bash
# tvx reads real wave files and converts them between the standard PCM formats: lengths, formats
# and the sound itself are checked with SoX.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { sed -n "s/^$1: //p" <<<"$2"; }

sox -n -r 48000 -c 2 -b 16 "$work/s48.wav" synth 3 sine 440 vol 0.5
info=$("$bin/tvx" info "$work/s48.wav")
expected="format: WAV
channels: 2
rate: 48000
bits: 16
standard: 20
text: PCM 48.000 kHz, 16 Bit, Stereo
duration: 00:03
bitrate: 1536
data: 576000"
[ "$info" = "$expected" ] || fail "info printed: $info"

# Its own format: a byte-identical copy.
"$bin/tvx" convert-wave "$work/s48.wav" "$work/same.wav" --format 20
cmp "$work/s48.wav" "$work/same.wav" || fail "the same format changed the file"

# Down to 8000 Hz, 8 bits, mono: 1/24 of the data, still a 440 Hz tone around the centre.
"$bin/tvx" convert-wave "$work/s48.wav" "$work/s8.wav" --format 1
[ "$(soxi -c "$work/s8.wav")/$(soxi -r "$work/s8.wav")/$(soxi -b "$work/s8.wav")" = "1/8000/8" ] ||
  fail "format 1 is $(soxi "$work/s8.wav")"
[ "$(field data "$("$bin/tvx" info "$work/s8.wav")")" = $((576000 / 24)) ] || fail "data is not 1/24"
stat=$(sox "$work/s8.wav" -n stat 2>&1)
freq=$(awk '/Rough   frequency/ {print $3}' <<<"$stat")
mean=$(awk '/Mean    amplitude/ {print $3}' <<<"$stat")
[ "$freq" -ge 430 ] && [ "$freq" -le 450 ] || fail "frequency after conversion: $freq"
awk -v m="$mean" 'BEGIN { exit !(m > -0.02 && m < 0.02) }' || fail "8-bit data is not centred: mean $mean"

# Up again to 44100 Hz 16-bit stereo: the length in time is kept.
"$bin/tvx" convert-wave "$work/s8.wav" "$work/s44.wav" --format 16
[ "$(soxi -D "$work/s44.wav")" = "3.000000" ] || fail "duration after up-sampling: $(soxi -D "$work/s44.wav")"
info=$("$bin/tvx" info "$work/s44.wav")
[ "$(field bitrate "$info")" = 1411 ] || fail "bit rate of 44.1 kHz stereo: $info"

# A rate outside the table has number 0 and still converts.
sox -n -r 32000 -c 1 -b 16 "$work/s32.wav" synth 61.5 sine 1000 vol 0.3
info=$("$bin/tvx" info "$work/s32.wav")
[ "$(field standard "$info")" = 0 ] || fail "32 kHz standard: $info"
[ "$(field text "$info")" = "PCM 32.000 kHz, 16 Bit, Mono" ] || fail "32 kHz text: $info"
[ "$(field duration "$info")" = "01:01" ] || fail "32 kHz duration: $info"
"$bin/tvx" convert-wave "$work/s32.wav" "$work/s11.wav" --format 6
[ "$(soxi -c "$work/s11.wav")/$(soxi -r "$work/s11.wav")" = "2/11025" ] || fail "format 6: $(soxi "$work/s11.wav")"

# What cannot be converted fails with the programs' text and writes nothing.
sox -n -r 48000 -c 2 -b 24 "$work/s24.wav" synth 0.5 sine 440
if "$bin/tvx" convert-wave "$work/s24.wav" "$work/no.wav" --format 4 2>"$work/err"; then
  fail "a 24-bit source converted"
fi
[ "$(cat "$work/err")" = "Could not convert audio format." ] || fail "error text: $(cat "$work/err")"
[ ! -e "$work/no.wav" ] || fail "a failed conversion left a file"
printf 'RIFF\0\0\0\0AVI LIST' >"$work/avi.wav"
if "$bin/tvx" info "$work/avi.wav" 2>"$work/err"; then fail "not a wave accepted"; fi
[ "$(cat "$work/err")" = "Invalid wave file: no RIFF WAVE header" ] || fail "error text: $(cat "$work/err")"

# A wave file in the extensible format (WAVE_FORMAT_EXTENSIBLE) holding 16-bit PCM: not one of the
# standard formats, but it converts like plain PCM.
python3 - "$work/s48.wav" "$work/ext.wav" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at, chunks = 12, []
while at + 8 <= len(data):
    cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
    chunks.append((cid, data[at + 8:at + 8 + size]))
    at += 8 + size + (size & 1)
out = b""
for cid, body in chunks:
    if cid == b"fmt ":
        tag, ch, rate, avg, align, bits = struct.unpack("<HHIIHH", body[:16])
        body = struct.pack("<HHIIHHHHI", 0xFFFE, ch, rate, avg, align, bits, 22, bits, 3)
        body += bytes.fromhex("0100000000001000800000aa00389b71")
    out += cid + struct.pack("<I", len(body)) + body + b"\0" * (len(body) & 1)
open(sys.argv[2], "wb").write(b"RIFF" + struct.pack("<I", 4 + len(out)) + b"WAVE" + out)
PY
info=$("$bin/tvx" info "$work/ext.wav")
[ "$(field standard "$info")/$(field text "$info")/$(field data "$info")" = "0/48.000 kHz, 16 Bit, Stereo/576000" ] ||
  fail "extensible info: $info"
"$bin/tvx" convert-wave "$work/ext.wav" "$work/ext8.wav" --format 1
[ "$(soxi -c "$work/ext8.wav")/$(soxi -r "$work/ext8.wav")/$(soxi -b "$work/ext8.wav")" = "1/8000/8" ] ||
  fail "extensible to format 1 is $(soxi "$work/ext8.wav")"
cmp "$work/s8.wav" "$work/ext8.wav" || fail "extensible PCM converted unlike plain PCM"

# A 48-byte file at 1 Hz: its 4 frames up-sample to 4 x 48000, with memory for what the input
# holds. An allocation above 256 MB stops a sanitized build.
python3 -c 'import struct,sys; sys.stdout.buffer.write(b"RIFF" + struct.pack("<I", 40) + b"WAVE" + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 1, 1, 1, 8) + b"data" + struct.pack("<I", 4) + bytes([128, 200, 50, 100]))' >"$work/hz1.wav"
[ "$(stat -c %s "$work/hz1.wav")" = 48 ] || fail "the 1 Hz file is not 48 bytes"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:max_allocation_size_mb=256" \
  "$bin/tvx" convert-wave "$work/hz1.wav" "$work/hz48k.wav" --format 20
[ "$(soxi -s "$work/hz48k.wav")" = 192000 ] || fail "1 Hz up-sampled: $(soxi "$work/hz48k.wav")"

# A 3 GiB wave file, mostly a hole: info reads its header, not its sound.
python3 -c 'import struct,sys; sys.stdout.buffer.write(b"RIFF" + struct.pack("<I", 3 * 2**30 - 8) + b"WAVE" + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 48000, 192000, 4, 16) + b"data" + struct.pack("<I", 3 * 2**30 - 44))' >"$work/big.wav"
truncate -s 3G "$work/big.wav"
info=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:max_allocation_size_mb=64" "$bin/tvx" info "$work/big.wav")
[ "$(field data "$info")/$(field duration "$info")/$(field standard "$info")" = "3221225428/279:37/20" ] ||
  fail "3 GiB info: $info"

set +e
"$bin/tvx" convert-wave "$work/s48.wav" "$work/x.wav" --format 21 2>/dev/null
[ $? -eq 2 ] || fail "format 21 must be a usage error"
set -e
echo "tvx wave: all checks passed"
