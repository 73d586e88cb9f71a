#!/usr/bin/env bash
# One camera per user and desktop (scripts/test runs this inside scripts/with-desktop): a second
# start of the real Tarvex shows the running camera, whether it was on the screen, hidden in the
# tray or minimised, and ends with status 0; a camera that crashed leaves nothing that blocks
# the next start; two starts at the same moment end with exactly one camera and one tray icon.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
[ -n "${XDG_CACHE_HOME:-}" ] && [ -n "${XDG_CONFIG_HOME:-}" ] || fail "needs private XDG dirs"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$XDG_CONFIG_HOME/Xolt"

# (First lines are taken without `head`, which would end the writer early and fail the pipe.)
first() { "$@" | sed -n 1p; }
visible_camera() { first xdotool search --onlyvisible --name '^Tarvex3$' 2>/dev/null || true; }
# Camera windows on the display, shown or not.
cameras() { { xdotool search --name '^Tarvex3$' 2>/dev/null || true; } | wc -l; }
tray_icons() {
  local panel
  panel=$(first xdotool search --classname '^panel$')
  xwininfo -tree -id "$panel" | grep -c '("Tarvex" "Tarvex")' || true
}
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
start() {
  "$bin/Tarvex" >"$work/tarvex.$1.log" 2>&1 &
  pids+=($!)
  eval "$1=$!"
}
wait_camera() {
  for _ in $(seq 150); do
    window=$(visible_camera)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  fail "no camera window on the screen ($1); logs: $(cat "$work"/tarvex.*.log)"
}
# Waits for a start to end; fails unless it ends with status 0 within the time given.
ends_with_0() {
  local pid=$1 what=$2 status=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$what still runs: it made a second camera ($(cameras) camera windows)"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$what ended with status $status"
}
close_camera() {
  local pid=$1 status=0
  xdotool mousemove --window "$window" 120 140 click 1
  sleep 0.3
  xdotool key ctrl+x
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Tarvex still runs after Ctrl+X"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "Tarvex ended with status $status"
}

start a
wait_camera "first start"
camera=$window
[ "$(tray_icons)" -eq 1 ] || fail "$(tray_icons) tray icons after the first start"

# A second start while the camera is on the screen.
start b
ends_with_0 "$b" "a second start"
[ "$(cameras)" -eq 1 ] || fail "$(cameras) camera windows after a second start"
[ "$(tray_icons)" -eq 1 ] || fail "$(tray_icons) tray icons after a second start"
[ "$(visible_camera)" = "$camera" ] || fail "the camera left the screen"

# Hidden in the tray with Ctrl+H: a second start brings it back.
xdotool mousemove --window "$camera" 120 140 click 1
sleep 0.3
xdotool key ctrl+h
for _ in $(seq 50); do [ -z "$(visible_camera)" ] && break; sleep 0.1; done
[ -z "$(visible_camera)" ] || fail "Ctrl+H did not hide the camera"
start b
ends_with_0 "$b" "a start while the camera is hidden"
for _ in $(seq 50); do [ -n "$(visible_camera)" ] && break; sleep 0.1; done
[ "$(visible_camera)" = "$camera" ] || fail "the hidden camera was not shown by a second start"

# Minimised by the window manager: a second start brings it back too.
xdotool windowminimize "$camera"
for _ in $(seq 50); do [ "$(wm_state "$camera")" = Iconic ] && break; sleep 0.1; done
[ "$(wm_state "$camera")" = Iconic ] || fail "the camera could not be minimised"
start b
ends_with_0 "$b" "a start while the camera is minimised"
for _ in $(seq 50); do [ "$(wm_state "$camera")" = Normal ] && break; sleep 0.1; done
[ "$(wm_state "$camera")" = Normal ] || fail "the minimised camera stayed $(wm_state "$camera")"
[ "$(visible_camera)" = "$camera" ] || fail "the camera is not on the screen"

# A crash leaves its socket behind: the next start still makes a camera, and keeps it.
kill -9 "$a"
wait "$a" 2>/dev/null || true
for _ in $(seq 50); do [ "$(cameras)" -eq 0 ] && break; sleep 0.1; done
start c
wait_camera "a start after a crash"
sleep 1
kill -0 "$c" 2>/dev/null || fail "the start after a crash ended: $(cat "$work/tarvex.c.log")"
close_camera "$c"

# Two starts at the same moment: one camera, one tray icon; the other start ends with 0.
start d
start e
wait_camera "two starts at once"
ended=
for _ in $(seq 100); do
  if ! kill -0 "$d" 2>/dev/null; then ended=$d running=$e; break; fi
  if ! kill -0 "$e" 2>/dev/null; then ended=$e running=$d; break; fi
  sleep 0.1
done
[ -n "$ended" ] || fail "both starts run: $(cameras) camera windows"
ends_with_0 "$ended" "the start that lost"
sleep 1
kill -0 "$running" 2>/dev/null || fail "no start kept the camera"
[ "$(cameras)" -eq 1 ] || fail "$(cameras) camera windows after two starts at once"
[ "$(tray_icons)" -eq 1 ] || fail "$(tray_icons) tray icons after two starts at once"
window=$(visible_camera)
close_camera "$running"
echo "Tarvex single instance: all checks passed"
