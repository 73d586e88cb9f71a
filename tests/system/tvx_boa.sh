#!/usr/bin/env bash
# tvx moves real video frames through BOA exactly, and reports header and errors as documented.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { sed -n "s/^$1: //p" <<<"$2"; }

# 25 frames of FFmpeg's moving test picture (odd size on purpose) through encode and decode.
ffmpeg -loglevel error -f lavfi -i testsrc=size=161x97:rate=10 -frames:v 25 \
  -f rawvideo -pix_fmt bgr24 "$work/in.raw"
"$bin/tvx" encode --size 161x97 --interval 40 --title "Captured by Tarvex3" \
  -i "$work/in.raw" "$work/a.boa"
"$bin/tvx" decode "$work/a.boa" -o "$work/out.raw"
cmp "$work/in.raw" "$work/out.raw" || fail "frames changed on the way through BOA"
# Standard input and output work the same.
"$bin/tvx" encode --size 161x97 --level 1 "$work/b.boa" <"$work/in.raw"
"$bin/tvx" decode "$work/b.boa" | cmp - "$work/in.raw" || fail "pipe round trip"

head -c 2 "$work/a.boa" | od -An -tx1 | grep -q '78 da' || fail "level 9 zlib header expected"
info=$("$bin/tvx" info "$work/a.boa")
expected="format: BOA
version: 1
width: 161
height: 97
interval: 40
title: Captured by Tarvex3
frames: 25"
[ "$info" = "$expected" ] || fail "info printed: $info"

# Errors: exact text on standard error and a non-zero status.
printf 'BM not zlib at all' >"$work/bad.boa"
if "$bin/tvx" info "$work/bad.boa" 2>"$work/err"; then fail "bad file accepted"; fi
[ "$(cat "$work/err")" = "Error" ] || fail "zlib error text: $(cat "$work/err")"
python3 -c 'import zlib,sys; sys.stdout.buffer.write(zlib.compress(b"RIFF0000WAVE", 9))' >"$work/notboa.boa"
if "$bin/tvx" info "$work/notboa.boa" 2>"$work/err"; then fail "non-BOA accepted"; fi
[ "$(cat "$work/err")" = "Data is not BOA" ] || fail "magic error text: $(cat "$work/err")"
head -c 1000 "$work/in.raw" >"$work/short.raw"
if "$bin/tvx" encode --size 161x97 -i "$work/short.raw" "$work/c.boa" 2>/dev/null; then
  fail "a partial frame was accepted"
fi

# One picture limit for writing and reading: what encode writes, info opens again; beyond the
# limit encode refuses before it reads or writes anything.
"$bin/tvx" encode --size 11520x6480 "$work/wide.boa" </dev/null
info=$("$bin/tvx" info "$work/wide.boa")
[ "$(field width "$info")x$(field height "$info")/$(field frames "$info")" = "11520x6480/0" ] ||
  fail "a 12K video written by encode: $info"
for size in 16385x16384 65535x65535; do
  if "$bin/tvx" encode --size $size "$work/huge.boa" </dev/null 2>"$work/err"; then
    fail "$size was encoded"
  fi
  [ "$(cat "$work/err")" = "Picture too large" ] || fail "$size: $(cat "$work/err")"
  [ ! -e "$work/huge.boa" ] || fail "$size left a file"
done

# 2^31 + 4 frame markers in about 2 MB of zlib data: the frames are counted in 64 bits. The data
# repeats one compressed block, each ending in a full flush that forgets the history.
python3 - >"$work/many.boa" <<'PY'
import struct, sys, zlib
markers = (1 << 31) + 4
block = b"\x01" * (1 << 20)
z = zlib.compressobj(9)
head = b"BOA\x01" + struct.pack("<HHIH", 4, 3, 100, 0)
out = [z.compress(head) + z.flush(zlib.Z_FULL_FLUSH)]
piece = z.compress(block) + z.flush(zlib.Z_FULL_FLUSH)
assert piece == z.compress(block) + z.flush(zlib.Z_FULL_FLUSH)
adler = zlib.adler32(head)
copies, rest = divmod(markers, len(block))
for _ in range(copies):
    out.append(piece)
    adler = zlib.adler32(block, adler)
tail = b"\x01" * rest
out.append(z.compress(tail) + z.flush(zlib.Z_FULL_FLUSH))
adler = zlib.adler32(tail, adler)
out.append(z.flush(zlib.Z_FINISH)[:-4] + struct.pack(">I", adler))
sys.stdout.buffer.write(b"".join(out))
PY
[ "$(stat -c %s "$work/many.boa")" -lt 4000000 ] || fail "the many-frame file is not small"
[ "$(field frames "$("$bin/tvx" info "$work/many.boa")")" = 2147483651 ] ||
  fail "2^31 + 3 frames counted as $("$bin/tvx" info "$work/many.boa")"

set +e
"$bin/tvx" encode --size 0x5 "$work/c.boa" </dev/null 2>/dev/null
[ $? -eq 2 ] || fail "a wrong size must be a usage error"
set -e
echo "tvx BOA: all checks passed"
