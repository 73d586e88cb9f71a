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
player_program=$work/ManHelp
source "$(dirname "$0")/lib/help_players.sh"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  for player in $(players); do kill "$player" 2>/dev/null || true; done
  rm -rf "$work" "$XDG_CONFIG_HOME/Xolt"
}
trap cleanup EXIT

# The program, its player and its lesson together in one directory, as they are installed.
cp "$bin/Manager" "$bin/ManHelp" "$work/"
make_lessons 'Select a tile.' "$work/man.mtv"
mkdir -p "$work/photos"
store=$XDG_CONFIG_HOME/Xolt/Tvx3.reg
mkdir -p "$(dirname "$store")"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"PhotoPath"="%s/"\n' "$work/photos" >"$store"

"$work/Manager" >"$work/manager.log" 2>&1 &
pid=$!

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
