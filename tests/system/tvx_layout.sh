#!/usr/bin/env bash
# tvx appends the tutorial player's window layout record to a real program, which still runs,
# reads it back, and replaces it without leaving the old one behind.
set -euo pipefail
bin=$1
data=$(cd "$(dirname "$0")/../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Any program will do as the player; tvx itself is at hand.
cp "$bin/tvx" "$work/Player"
before=$(stat -c %s "$work/Player")
if "$bin/tvx" layout get "$work/Player" 2>"$work/err"; then fail "a program without a record was read"; fi
[ "$(cat "$work/err")" = "$work/Player does not contains any data written by Xolt ExeStream." ] ||
  fail "error text: $(cat "$work/err")"
cmp "$bin/tvx" "$work/Player" || fail "reading changed the program"

"$bin/tvx" layout set "$work/Player" "$data/layouts/ManHelp.ini"
"$work/Player" --help >/dev/null || fail "the program does not run with the record appended"
"$bin/tvx" layout get "$work/Player" >"$work/got.ini"
diff <(grep -v '^#' "$data/layouts/ManHelp.ini") "$work/got.ini" || fail "the record read back differs"
# 67 bytes of fields and the two texts (25 and 13 characters), then the 8-byte trailer that
# gives the record's length
[ "$(stat -c %s "$work/Player")" -eq $((before + 67 + 25 + 13 + 8)) ] || fail "record size"
[ "$(tail -c 4 "$work/Player")" = Xolt ] || fail "trailer magic"
[ "$(tail -c 8 "$work/Player" | head -c 4 | od -An -tu4 | tr -d ' ')" = 105 ] || fail "trailer length"
"$bin/tvx" info --layout "$work/Player" | grep -qx 'caption: Tarvex Files Manager Help' || fail "info --layout"

# A placed window with a shorter caption replaces the record; the file shrinks with it.
sed -e 's/^centred = 1/centred = 0\nleft = 120\ntop = 45/' -e 's/^caption = .*/caption = Help/' \
  "$data/layouts/ManHelp.ini" >"$work/placed.ini"
"$bin/tvx" layout set "$work/Player" "$work/placed.ini"
[ "$(stat -c %s "$work/Player")" -eq $((before + 67 + 4 + 4 + 13 + 8)) ] || fail "replaced record size"
"$bin/tvx" layout get "$work/Player" | head -3 | tr '\n' ' ' | grep -qx 'centred = 0 left = 120 top = 45 ' ||
  fail "placed record: $("$bin/tvx" layout get "$work/Player" | head -3)"
head -c "$before" "$work/Player" | cmp - "$bin/tvx" || fail "the program itself changed"

# A mistaken layout text names its line and leaves the program alone.
cp "$work/Player" "$work/kept"
sed 's/^width = 414/width = 70000/' "$data/layouts/ManHelp.ini" >"$work/bad.ini"
if "$bin/tvx" layout set "$work/Player" "$work/bad.ini" 2>"$work/err"; then fail "a bad layout was set"; fi
[ "$(cat "$work/err")" = "$work/bad.ini: Line 3: width must be a number from 0 to 65535" ] ||
  fail "error text: $(cat "$work/err")"
cmp "$work/kept" "$work/Player" || fail "a refused layout changed the program"
echo "tvx layout: all checks passed"
