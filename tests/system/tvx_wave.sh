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
set +e
"$bin/tvx" convert-wave "$work/s48.wav" "$work/x.wav" --format 21 2>/dev/null
[ $? -eq 2 ] || fail "format 21 must be a usage error"
set -e
echo "tvx wave: all checks passed"
