#!/usr/bin/env bash
# tvx reads the settings store as the programs do and runs their retention clean-up on real files.
set -euo pipefail
bin=$(cd "$1" && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
store=$XDG_CONFIG_HOME/Xolt/Tvx3.reg
value() { sed -n "s/^$1 = //p" <<<"$2"; }
write_store() {
  mkdir -p "$(dirname "$store")"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n%s' "$1" >"$store"
}

# No store at all: every default, and the default directories made in the cache directory.
out=$("$bin/tvx" settings)
[ "$(head -n1 <<<"$out")" = "PhotoPath = $work/cache/XoltTvx3/Photo/" ] || fail "default photo path: $out"
[ "$(value ShutterShortcutKey "$out")" = "Ctrl + Alt + Z" ] || fail "default shortcut"
[ "$(value SoundFile "$out")" = "$bin/takephoto1.wav" ] || fail "default sound file"
[ "$(tail -n1 <<<"$out")" = "CaptureRectColor = 255" ] || fail "last line: $(tail -n1 <<<"$out")"
[ "$(wc -l <<<"$out")" -eq 29 ] || fail "29 values expected"
[ -d "$work/cache/XoltTvx3/Audio" ] || fail "default audio directory not made"
[ ! -e "$store" ] || fail "reading must not create the store"

# Only what the capture program writes at exit: targets restored, the reading stops at the
# absent AutoSavePriod, so the window keeps its default place.
write_store '"CaptureRect"=hex:0a,00,00,00,14,00,00,00,1e,00,00,00,28,00,00,00
"CapturePoint"=hex:01,00,00,00,02,00,00,00
"CaptureSize"=hex:03,00,00,00
"CaptureMPos"=hex:05,00,00,00,06,00,00,00
"CaptureProLeft"=dword:00000032
"CaptureProTop"=dword:00000032
'
out=$("$bin/tvx" settings)
[ "$(value CaptureRect "$out")" = "10,20,30,40" ] || fail "rect: $(value CaptureRect "$out")"
[ "$(value CaptureSize "$out")" = "3,100" ] || fail "short binary: $(value CaptureSize "$out")"
[ "$(value CaptureProLeft "$out")" = "319" ] || fail "reading should have stopped"

# A number stored as text ends the reading there; the text before it is read.
write_store "\"PhotoPath\"=\"$work/shots\"
\"AutoSavePriod\"=\"2\"
\"AutoSaveNumber\"=dword:00000009
\"ManagerProLeft\"=dword:ffffffff
"
out=$("$bin/tvx" settings --manager)
[ "$(value PhotoPath "$out")" = "$work/shots/" ] || fail "manager photo path: $out"
[ -d "$work/shots" ] || fail "stored photo path not made"
[ "$(value AutoSaveNumber "$out")" = "1" ] || fail "reading went past a bad number"
[ "$(value ManagerProLeft "$out")" = "222" ] || fail "manager default left"

# A damaged line loses only its own value; reading writes nothing, not even a copy.
write_store "\"PhotoPath\"=\"$work/shots/\"
\"AutoSavePriod\"=dword:00000000
\"AutoSaveNumber\"=dword:00000002
\"StartMinimized\"=dword:00000001
\"HideDelay\"=dword:0000012c
"
printf 'garbage\n"DrawCursorPhoto"=dword:zz\n\001\033[2J\n' >>"$store"
out=$("$bin/tvx" settings)
[ "$(value StartMinimized "$out")" = on ] || fail "values before the damage were lost: $out"
[ "$(value HideDelay "$out")" = 300 ] || fail "a damaged store lost HideDelay: $out"
[ ! -e "$store.bad" ] || fail "reading wrote a copy of the store"

# Stored times outside what the options dialog allows are read as the nearest allowed one.
write_store '"AutoSavePriod"=dword:00000000
"AutoSaveNumber"=dword:00000002
"StartMinimized"=dword:00000000
"HideDelay"=dword:ffffffff
"DrawCursorPhoto"=dword:00000000
"PhotoTimer"=dword:7fffffff
"PlaySound"=dword:00000000
"SoundFile"=""
"SmoothContractI"=dword:00000000
"DrawCursorVideo"=dword:00000000
"AVIWAV"=dword:00000000
"VideoTimer"=dword:00000000
'
out=$("$bin/tvx" settings)
[ "$(value HideDelay "$out")" = 1000 ] || fail "hide delay: $(value HideDelay "$out")"
[ "$(value PhotoTimer "$out")" = 10000 ] || fail "photo timer: $(value PhotoTimer "$out")"
[ "$(value VideoTimer "$out")" = 10 ] || fail "frame interval: $(value VideoTimer "$out")"

# A stored text with a line break or an escape sequence prints escaped on its own line.
odd="$work/odd
HideDelay = 5"$'\033[2J'
python3 -c 'import sys; b = sys.argv[1].encode() + b"/\0"; print("\"PhotoPath\"=hex(1):" + ",".join("%02x" % c for c in b))' "$odd" |
  { mkdir -p "$(dirname "$store")"; printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n'; cat; } >"$store"
out=$("$bin/tvx" settings)
[ -d "$odd" ] || fail "the stored photo path was not made"
[ "$(grep -c '^HideDelay = ' <<<"$out")" -eq 1 ] || fail "a stored path forged a line: $out"
[ "$(head -n1 <<<"$out")" = "PhotoPath = $work/odd\nHideDelay = 5\x1b[2J/" ] ||
  fail "escaped path: $(head -n1 <<<"$out")"
! grep -q $'\033' <<<"$out" || fail "an escape character reached the output"

# A pipe where the store should be blocks neither reading nor the clean-up.
rm -f "$store"
mkfifo "$store"
out=$(timeout 20 "$bin/tvx" settings) || fail "tvx settings on a pipe: status $?"
[ "$(value HideDelay "$out")" = 100 ] || fail "a pipe is no store"
timeout 20 "$bin/tvx" purge --today 2007-05-21 >/dev/null || fail "tvx purge on a pipe: status $?"
rm -f "$store"

# Retention: one week, on 2007-05-21.
mkdir -p "$work/p" "$work/v" "$work/a/2001-01-01,00-00-00"
write_store "\"PhotoPath\"=\"$work/p/\"
\"VideoPath\"=\"$work/v/\"
\"AudioPath\"=\"$work/a/\"
\"AutoSavePriod\"=dword:00000001
\"AutoSaveNumber\"=dword:00000001
"
for f in "p/2007-05-14,13-45-09.bmp" "p/2007-05-15,08-00-00.bmp" "p/notes.txt" \
         "v/2001-01-01 report.doc" "v/2007-05-22,00-00-00.boa" "a/2007-05-14,13-45-09 (2).wav"; do
  echo x >"$work/$f"
done
out=$("$bin/tvx" purge --today 2007-05-21)
expected="$work/p/2007-05-14,13-45-09.bmp
$work/v/2001-01-01 report.doc
$work/a/2007-05-14,13-45-09 (2).wav"
[ "$out" = "$expected" ] || fail "purge listed: $out"
for f in "p/2007-05-15,08-00-00.bmp" "p/notes.txt" "v/2007-05-22,00-00-00.boa" "a/2001-01-01,00-00-00"; do
  [ -e "$work/$f" ] || fail "$f was deleted"
done
[ -z "$("$bin/tvx" purge --today 2007-05-21)" ] || fail "second purge found more"

# A unit no dialog can store deletes nothing.
echo x >"$work/p/2001-01-01,00-00-00.bmp"
write_store "\"PhotoPath\"=\"$work/p/\"
\"VideoPath\"=\"$work/v/\"
\"AudioPath\"=\"$work/a/\"
\"AutoSavePriod\"=dword:00000003
"
[ -z "$("$bin/tvx" purge --today 2007-05-21)" ] || fail "unit 3 deleted files"
[ -e "$work/p/2001-01-01,00-00-00.bmp" ] || fail "unit 3 deleted a file"

set +e
"$bin/tvx" purge --today 2007-02-30 2>/dev/null
[ $? -eq 2 ] || fail "an impossible date must be a usage error"
"$bin/tvx" settings extra 2>/dev/null
[ $? -eq 2 ] || fail "settings takes no arguments"
set -e
echo "tvx settings and purge: all checks passed"
