#!/usr/bin/env bash
# Every tvx command that writes a whole file replaces it only with a complete new one: whatever
# fails (input that ends early, a full disk) leaves the old file as it was, or no file, and no
# stray files beside it. The full disk is a real one: a small tmpfs (skipped where mounting is not
# allowed).
set -euo pipefail
bin=$(cd "$1" && pwd -P)
data=$(cd "$(dirname "$0")/../data" && pwd)
work=$(mktemp -d)
disks=()
cleanup() {
  for disk in "${disks[@]}"; do umount -l "$disk" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
names() { (cd "$1" && ls -A | tr '\n' ' '); }
# Mounts a tmpfs of $2 KiB at $1; false where that is not allowed.
small_disk() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=${2}k" tmpfs "$1" 2>/dev/null || return 1
  disks+=("$1")
}

mkdir "$work/files"
cd "$work/files"
ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 5 \
  -f rawvideo -pix_fmt bgr24 ../in.raw
"$bin/tvx" encode --size 64x48 -i ../in.raw a.boa

# Decoding a video over itself: the video is read to its end before the frames replace it.
cp a.boa same.boa
"$bin/tvx" decode same.boa -o same.boa
cmp same.boa ../in.raw || fail "decoding a file over itself"

# Input that ends inside a frame leaves the old video, and makes no new one.
cp a.boa old.boa
if head -c 20000 ../in.raw | "$bin/tvx" encode --size 64x48 old.boa 2>../err; then
  fail "a short input was encoded"
fi
[ "$(cat ../err)" = "The input ends inside a frame: 1568 of 9216 bytes" ] ||
  fail "error text: $(cat ../err)"
cmp a.boa old.boa || fail "a failed encode changed the old video"
if head -c 20000 ../in.raw | "$bin/tvx" encode --size 64x48 new.boa 2>/dev/null; then
  fail "a short input was encoded"
fi
head -c 9216 ../in.raw >one.raw
"$bin/tvx" encode --size 64x48 -i one.raw pic.rps
cp pic.rps kept.rps
if "$bin/tvx" encode --size 64x48 -i ../in.raw kept.rps 2>/dev/null; then fail "five frames as one picture"; fi
cmp pic.rps kept.rps || fail "a refused picture changed the old one"
[ "$(names .)" = "a.boa kept.rps old.boa one.raw pic.rps same.boa " ] || fail "left behind: $(names .)"

# A file that has the name tvx once gave its temporary file belongs to someone else: it stays,
# and the command works. (`exec` keeps the shell's process id, which was part of that name.)
sox -n -r 22050 -c 1 -b 8 ../v.wav synth 0.2 sine 300
bash -c 'echo mine >"$1.partial-$$"; exec "$0" convert-wave "$2" "$1" --format 4' \
  "$bin/tvx" "$PWD/out.wav" ../v.wav || fail "convert-wave beside a file of that name"
[ "$(cat out.wav.partial-*)" = mine ] || fail "someone else's file was removed"
"$bin/tvx" info out.wav | grep -qx 'standard: 4' || fail "converted file"

# A program whose trailer claims the whole program as its data: setting a layout must not cut
# the program down to a record; the new record goes after everything, and the program runs.
cp "$bin/tvx" Player
size=$(stat -c %s Player)
python3 -c 'import struct, sys; sys.stdout.buffer.write(struct.pack("<I", int(sys.argv[1])) + b"Xolt")' \
  "$size" >>Player
chmod 751 Player
"$bin/tvx" layout set Player "$data/layouts/ManHelp.ini"
head -c "$size" Player | cmp - "$bin/tvx" || fail "the program was cut"
[ "$(stat -c %s Player)" -eq $((size + 8 + 105 + 8)) ] || fail "size $(stat -c %s Player)"
[ "$(stat -c %a Player)" = 751 ] || fail "mode $(stat -c %a Player)"
./Player --help >/dev/null || fail "the program does not run any more"
"$bin/tvx" layout get Player | diff <(grep -v '^#' "$data/layouts/ManHelp.ini") - ||
  fail "the record read back differs"
# A record that `set` wrote is replaced in place of the old one.
sed 's/^caption = .*/caption = Tab\tand \\ back/' "$data/layouts/ManHelp.ini" >tab.ini
"$bin/tvx" layout set Player tab.ini
[ "$(stat -c %s Player)" -eq $((size + 8 + 105 - 25 + 14 + 8)) ] || fail "replaced size"
"$bin/tvx" layout get Player | grep -qxF 'caption = Tab\tand \\ back' ||
  fail "caption printed: $("$bin/tvx" layout get Player | grep caption)"
"$bin/tvx" layout get Player >round.ini
"$bin/tvx" layout set Player round.ini
"$bin/tvx" layout get Player | cmp - round.ini || fail "an escaped caption does not read back"

# A full disk: the old file stays whole, and the message names the file and the reason.
if small_disk "$work/small" 256; then
  ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=10 -frames:v 4 \
    -f rawvideo -pix_fmt bgr24 ../big.raw
  "$bin/tvx" encode --size 320x240 --level 1 -i ../big.raw ../big.boa
  echo "the old frames" >"$work/small/out.raw"
  if "$bin/tvx" decode ../big.boa -o "$work/small/out.raw" 2>../err; then fail "a full disk took 900 KiB"; fi
  [ "$(cat ../err)" = "Stream write error in file \"$work/small/out.raw\". No space left on device" ] ||
    fail "error text: $(cat ../err)"
  [ "$(cat "$work/small/out.raw")" = "the old frames" ] || fail "a full disk damaged the old file"
  cp a.boa "$work/small/v.boa"
  if "$bin/tvx" encode --size 320x240 --level 0 -i ../big.raw "$work/small/v.boa" 2>/dev/null; then
    fail "a full disk took an uncompressed video"
  fi
  cmp a.boa "$work/small/v.boa" || fail "a full disk damaged the old video"
  [ "$(names "$work/small")" = "out.raw v.boa " ] || fail "left on the full disk: $(names "$work/small")"
else
  echo "SKIP: full disk checks (cannot mount a tmpfs here)"
fi

# A program on a disk without room for a second copy keeps its record when a new one fails.
if small_disk "$work/tight" $(((size + 65536) / 1024 + 64)); then
  cp Player "$work/tight/Player"
  if "$bin/tvx" layout set "$work/tight/Player" "$data/layouts/ManHelp.ini" 2>../err; then
    fail "a layout was set without room for it"
  fi
  grep -qF "No space left on device" ../err || fail "error text: $(cat ../err)"
  cmp Player "$work/tight/Player" || fail "a failed set changed the program"
  [ "$(names "$work/tight")" = "Player " ] || fail "left on the full disk: $(names "$work/tight")"
else
  echo "SKIP: full disk checks for layout set (cannot mount a tmpfs here)"
fi
echo "tvx whole files: all checks passed"
