#!/usr/bin/env bash
# The capture program's help window on the private desktop (scripts/with-desktop): F1 shows it,
# a topic starts one tutorial player (CapHelp beside the program) next to it, a second topic
# switches that player's lesson instead of starting another, a lesson that is missing is reported
# by the player, and hiding the help window closes the player.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; [ -s "$work/tarvex.log" ] && cat "$work/tarvex.log" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: needs the private desktop of scripts/with-desktop" >&2; exit 1; }
work=$(mktemp -d)
player_program=$work/CapHelp
source "$(dirname "$0")/lib/help_players.sh"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  for player in $(players); do kill "$player" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program, its player and two lessons together in one directory, as they are installed.
cp "$bin/Tarvex" "$bin/CapHelp" "$bin/takephoto1.wav" "$work/"
make_lessons 'Click the shutter.' "$work/cap0.mtv" "$work/cap2.mtv"

"$work/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!

camera=$(await --name '^Tarvex3$')
[ -n "$camera" ] || fail "no camera window"
xdotool windowactivate --sync "$camera" key F1
help=$(await --pid "$pid" --name '^Tarvex Help$')
[ -n "$help" ] || fail "F1 did not show the help window"
# Polled: the window manager may place and size the window after it is mapped.
for _ in $(seq 50); do
  eval "$(xdotool getwindowgeometry --shell "$help")"
  [ "$WIDTH"x"$HEIGHT" = 353x321 ] && [ "$X" -ge 100 ] && [ "$X" -le 120 ] && break
  sleep 0.1
done
[ "$WIDTH"x"$HEIGHT" = 353x321 ] || fail "help window is ${WIDTH}x$HEIGHT"
[ "$X" -ge 100 ] && [ "$X" -le 120 ] || fail "help window at x $X, not 100"
helpX=$X

# "Capturing a Photo": one player with cap0.mtv, beside the help window, reporting to it.
xdotool mousemove --window "$help" 30 230 click 1
player=$(await_players 1)
mapfile -t arguments < <(tr '\0' '\n' <"/proc/$player/cmdline")
[ "${arguments[1]}" = "$work/cap0.mtv" ] || fail "the player got lesson ${arguments[1]}"
[[ "${arguments[2]}" =~ ^Left=([0-9]+)\;Top=(-?[0-9]+)\;Msg=1024\;Wnd=([0-9]+)\;$ ]] ||
  fail "settings argument ${arguments[2]}"
left=${BASH_REMATCH[1]}
[ "${BASH_REMATCH[3]}" = "$help" ] || fail "the player reports to ${BASH_REMATCH[3]}, not $help"
# The right edge of the frame; the window manager's border may not be known to the program yet.
[ "$left" -ge $((helpX + 353 - 10)) ] && [ "$left" -le $((helpX + 353 + 20)) ] ||
  fail "the player opens at $left, not at the help window's right edge"
playerWindow=$(await --pid "$player" --name '^Tarvex Help$')
[ -n "$playerWindow" ] || fail "the player shows no window"
sleep 0.5

# "Save" while it runs: the same player, no second one, brought to the front over the help window
# that the click activated.
xdotool mousemove --window "$help" 30 278 click 1
sleep 1.5
[ "$(await_players 1)" = "$player" ] || fail "Save started another player"
[ "$(xdotool getactivewindow)" = "$playerWindow" ] ||
  fail "the player is not in front after a switch: $(xdotool getactivewindow)"

# "Copy to Clipboard": its lesson is missing, which the running player reports itself, with the
# path that the help window handed it; then it closes.
xdotool mousemove --window "$help" 30 302 click 1
box=$(await --name '^Morvell Tutorial$')
[ -n "$box" ] || fail "the player reports no missing lesson"
[ "$(await_players 1)" = "$player" ] || fail "Copy to Clipboard started another player"
grep -qxF "Morvell Tutorial: \"$work/cap3.mtv\" does not exists." "$work/tarvex.log" ||
  fail "the player did not get cap3.mtv"
xdotool windowactivate --sync "$box" key Return
await_players 0 >/dev/null

# With its player gone, a topic starts a new one; hiding the help window closes it.
xdotool mousemove --window "$help" 30 278 click 1
second=$(await_players 1)
[ "$second" != "$player" ] || fail "no new player"
[ "$(tr '\0' '\n' <"/proc/$second/cmdline" | sed -n 2p)" = "$work/cap2.mtv" ] ||
  fail "the new player's lesson is not cap2.mtv"
[ -n "$(await --pid "$second" --name '^Tarvex Help$')" ] || fail "the new player shows no window"
sleep 1
xdotool windowactivate --sync "$help" key Escape
await_players 0 >/dev/null
kill -0 "$pid" 2>/dev/null || fail "Tarvex ended"

# Shown again (the toolkit may give it a new native window meanwhile), the help window still hears
# its new player; closing Tarvex while both are open closes the player too.
xdotool windowactivate --sync "$camera" key F1
help=$(await --pid "$pid" --name '^Tarvex Help$')
[ -n "$help" ] || fail "F1 did not show the help window again"
xdotool mousemove --window "$help" 30 230 click 1
third=$(await_players 1)
[ -n "$(await --pid "$third" --name '^Tarvex Help$')" ] || fail "the third player shows no window"
sleep 0.5
xdotool windowactivate --sync "$camera" key ctrl+x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Tarvex did not close"
await_players 0 >/dev/null
echo ok
