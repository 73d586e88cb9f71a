#!/usr/bin/env bash
# tvx moves real pictures through RPS exactly and reports what the files hold and their errors.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# FFmpeg's test pictures, odd sizes and one row high, through encode and decode.
for size in 161x97 50x1 1x33; do
  ffmpeg -y -loglevel error -f lavfi -i "testsrc=size=$size:rate=1" -frames:v 1 \
    -f rawvideo -pix_fmt bgr24 "$work/in.raw"
  "$bin/tvx" encode --size "$size" -i "$work/in.raw" "$work/a.rps"
  "$bin/tvx" decode "$work/a.rps" -o "$work/out.raw"
  cmp "$work/in.raw" "$work/out.raw" || fail "$size picture changed on the way through RPS"
  changes=$("$bin/tvx" info "$work/a.rps" | sed -n 's/^changes: //p')
  [ "$(stat -c %s "$work/a.rps")" -eq $((24 + 12 * changes)) ] || fail "$size: size is not 24 + 12 x changes"
done
info=$("$bin/tvx" info "$work/a.rps")
[ "$(echo "$info" | head -3)" = "format: RPS
width: 1
height: 33" ] || fail "info printed: $info"

# A one-colour picture is the header and the trailer.
python3 -c 'import sys; sys.stdout.buffer.write(bytes([0xCC, 0x66, 0x33]) * 10000)' |
  "$bin/tvx" encode --size 100x100 "$work/flat.rps"
[ "$(od -An -tx1 -v "$work/flat.rps" | tr -d ' \n')" = \
  "64000000640000003366cc0064000000640000003366cc00" ] || fail "one-colour file: $(od -An -tx1 "$work/flat.rps")"

# Errors: the codec's exact text and status 1; wrong command lines status 2.
head -c 12 "$work/flat.rps" >"$work/header.rps"
if "$bin/tvx" decode "$work/header.rps" -o "$work/x.raw" 2>"$work/err"; then fail "header alone accepted"; fi
[ "$(cat "$work/err")" = "Can not read data or data is invalid." ] || fail "error text: $(cat "$work/err")"
# A large size over a short input takes memory for the bytes that came, not for the size: an
# allocation above 256 MB stops a sanitized build.
if printf 'abc' | ASAN_OPTIONS="${ASAN_OPTIONS:-}:max_allocation_size_mb=256" \
  "$bin/tvx" encode --size 16384x16384 "$work/big.rps" 2>"$work/err"; then
  fail "three bytes made a picture"
fi
[ "$(cat "$work/err")" = "The input ends inside a frame: 3 of 805306368 bytes" ] ||
  fail "short input: $(cat "$work/err")"
cat "$work/in.raw" "$work/in.raw" >"$work/two.raw"
if "$bin/tvx" encode --size 1x33 -i "$work/two.raw" "$work/b.rps" 2>"$work/err"; then fail "two frames accepted"; fi
grep -q "holds one frame" "$work/err" || fail "two frames: $(cat "$work/err")"
set +e
"$bin/tvx" encode --size 1x33 --interval 40 -i "$work/in.raw" "$work/b.rps" 2>/dev/null
[ $? -eq 2 ] || fail "--interval for a picture must be a usage error"
"$bin/tvx" encode --size 1x33 -i "$work/in.raw" "$work/b.png" 2>/dev/null
[ $? -eq 2 ] || fail "an unknown output type must be a usage error"
set -e
echo "tvx RPS: all checks passed"
