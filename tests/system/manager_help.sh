#!/usr/bin/env bash
# The files manager's Help on the private desktop (scripts/with-desktop): F1 starts one tutorial
# player (ManHelp beside the program) with man.mtv, reporting to the main window; F1 again starts
# no second one but brings it to the front; a player that went away without its notice is
# replaced at the next F1; closing the main window closes the player.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; [ -s "$work/manager.log" ] && cat "$work/manager.log" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: needs the private desktop of scripts/with-desktop" >&2; exit 1; }
[ -n "${XDG_CONFIG_HOME:-}" ] || { echo "FAIL: needs private XDG dirs" >&2; exit 1; }
work=$(mktemp -d)
pid=
# The players, not a child one of them forked that has not run its own program yet (it carries
# the player's command line until then).
players() {
  local all
  all=$(pgrep -f "^$work/ManHelp " || true)
  for p in $all; do
    grep -qx "$(ps -o ppid= -p "$p" | tr -d ' ')" <<<"$all" || echo "$p"
  done
}
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  for player in $(players); do kill "$player" 2>/dev/null || true; done
  rm -rf "$work" "$XDG_CONFIG_HOME/Xolt"
}
trap cleanup EXIT

# The program, its player and its lesson together in one directory, as they are installed.
cp "$bin/Manager" "$bin/ManHelp" "$work/"
ffmpeg -loglevel error -f lavfi -i testsrc=size=160x120:rate=10 -frames:v 50 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 160x120 --interval 100 "$work/s.boa"
ffmpeg -loglevel error -f lavfi -i testsrc2=size=24x24:rate=10 -frames:v 25 \
  -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 24x24 --interval 200 "$work/m.boa"
python3 -c 'import struct,sys; sys.stdout.buffer.write(b"".join(struct.pack("<HH", 5 * i, 4 * i) for i in range(30)))' >"$work/t.bin"
printf 'Select a tile.' >"$work/d.txt"
"$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
  --description "$work/d.txt" --scale 1 "$work/man.mtv"
mkdir -p "$work/photos"
store=$XDG_CONFIG_HOME/Xolt/Tvx3.reg
mkdir -p "$(dirname "$store")"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"PhotoPath"="%s/"\n' "$work/photos" >"$store"

"$work/Manager" >"$work/manager.log" 2>&1 &
pid=$!
first() { "$@" | sed -n 1p; }
await() {
  local found=
  for _ in $(seq 200); do
    found=$(first xdotool search --all --onlyvisible "$@" 2>/dev/null || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}
await_players() {
  for _ in $(seq 100); do
    local now
    now=$(players)
    [ "$(grep -c . <<<"$now")" -eq "$1" ] && { [ -z "$now" ] || echo "$now"; return; }
    sleep 0.1
  done
  fail "$(players | wc -l) players running, not $1"
}

window=$(await --pid "$pid" --name '^Tavrex Files Manager$')
[ -n "$window" ] || fail "no main window"
xdotool windowactivate --sync "$window" key F1
player=$(await_players 1)
mapfile -t arguments < <(tr '\0' '\n' <"/proc/$player/cmdline")
[ "${arguments[1]}" = "$work/man.mtv" ] || fail "the player got lesson ${arguments[1]}"
[ "${arguments[2]}" = "Msg=1024;Wnd=$window;" ] || fail "settings argument ${arguments[2]}"
playerWindow=$(await --pid "$player" --name '^Tarvex Files Manager Help$')
[ -n "$playerWindow" ] || fail "no player window"
sleep 0.5

# F1 again while it runs: no second player, and the one running comes to the front.
xdotool windowactivate --sync "$window" key F1
sleep 1.5
[ "$(await_players 1)" = "$player" ] || fail "F1 started another player"
[ "$(xdotool getactivewindow)" = "$playerWindow" ] || fail "F1 did not bring the player to the front"

# A player killed without its ending notice: the next F1 starts a new one.
kill -9 "$player"
await_players 0 >/dev/null
xdotool windowactivate --sync "$window" key F1
second=$(await_players 1)
[ "$second" != "$player" ] || fail "no new player"
[ -n "$(await --pid "$second" --name '^Tarvex Files Manager Help$')" ] || fail "no new window"
sleep 0.5

# Closing the main window closes the player too.
xdotool windowactivate --sync "$window" key ctrl+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the main window did not close"
pid=
await_players 0 >/dev/null
echo ok
