#!/usr/bin/env bash
# The real Tarvex on the private desktop (scripts/with-desktop) when no auto-save directory can be
# made: it says so in a message box, then opens its options dialog by itself; the camera window
# comes once the dialog has been closed.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${XDG_CACHE_HOME:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "needs private XDG dirs"
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$work"
}
trap cleanup EXIT

# A file where the default directories would go: neither the stored paths (none yet) nor their
# defaults can exist.
rm -rf "$XDG_CACHE_HOME/XoltTvx3" "$XDG_CONFIG_HOME/Xolt"
touch "$XDG_CACHE_HOME/XoltTvx3"

"$bin/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!
first() { "$@" | sed -n 1p; }
# Polled: a window that goes away while xdotool looks stops its --sync search.
await() {
  local name=$1 found=
  for _ in $(seq 200); do
    found=$(first xdotool search --onlyvisible --name "$name" 2>/dev/null || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}

box=$(await '^Tarvex v3$')
[ -n "$box" ] || fail "no message box; log: $(cat "$work/tarvex.log")"
xdotool search --onlyvisible --name '^Tarvex Options$' >/dev/null 2>&1 &&
  fail "the options dialog came before the message was read"
xdotool windowactivate --sync "$box" key Return

dialog=$(await '^Tarvex Options$')
[ -n "$dialog" ] || fail "no options dialog after the message; log: $(cat "$work/tarvex.log")"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 300 ] || fail "options dialog is ${WIDTH}x$HEIGHT"
# Esc cancels it; then the program goes on to its camera window.
xdotool windowactivate --sync "$dialog" key Escape
camera=$(await '^Tarvex3$')
[ -n "$camera" ] || fail "no camera window after the dialog; log: $(cat "$work/tarvex.log")"
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Tarvex Options$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Tarvex Options$' >/dev/null 2>&1 &&
  fail "the options dialog is still open"
echo ok
