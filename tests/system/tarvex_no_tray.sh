#!/usr/bin/env bash
# The real Tarvex on a desktop without a notification area (a private display of this test, with
# a window manager and no tray): Ctrl+H minimises the camera instead of hiding it, so the window
# manager still lists it and brings it back; the same when a tray that was there went away; with
# a tray, Ctrl+H hides it and a second start shows it again. "Start minimised" without a tray
# starts minimised, not invisible. One camera per display: the one on the shared desktop runs
# beside it.
set -euo pipefail
bin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
shared=$DISPLAY

first() { "$@" | sed -n 1p; }
visible_camera() { first xdotool search --onlyvisible --name '^Tarvex3$' 2>/dev/null || true; }
any_camera() { first xdotool search --name '^Tarvex3$' 2>/dev/null || true; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
# Whether the window manager lists the window among its clients (what task bars show).
listed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")\b"; }
wait_for() {
  local what=$1
  shift
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
start() {
  "$bin/Tarvex" >>"$work/tarvex.log" 2>&1 &
  pids+=($!)
  tarvex=$!
}
ctrl_h() {
  xdotool mousemove --window "$camera" 120 140 click 1
  sleep 0.3
  xdotool key ctrl+h
}
some_camera_shown() { [ -n "$(visible_camera)" ]; }
no_camera_shown() { [ -z "$(visible_camera)" ]; }
no_camera() { [ -z "$(any_camera)" ]; }
some_camera() { [ -n "$(any_camera)" ]; }
minimised_and_listed() { [ "$(wm_state "$camera")" = Iconic ] && listed "$camera"; }
shown() { [ "$(visible_camera)" = "$camera" ] && [ "$(wm_state "$camera")" = Normal ]; }

# A camera on the shared desktop first: the one on the private display is another one.
start
shared_tarvex=$tarvex
wait_for "no camera on the shared desktop" some_camera_shown

# The private display: a window manager, no tray.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
# Its number is whole once the line ends.
for _ in $(seq 200); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; sleep 0.05; done
[ "$(wc -l <"$work/display")" -ge 1 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 200); do wm_running && break; sleep 0.1; done
wm_running || fail "no window manager on the private display: $(cat "$work/openbox.log")"

start
wait_for "no camera on the private display: $(cat "$work/tarvex.log")" some_camera_shown
camera=$(visible_camera)
kill -0 "$shared_tarvex" 2>/dev/null || fail "the camera of the shared desktop ended"
kill -0 "$tarvex" 2>/dev/null || fail "the camera of the private display ended"

# No tray: Ctrl+H minimises, and the window manager brings the camera back.
ctrl_h
sleep 1
minimised_and_listed || fail "Ctrl+H without a tray left the camera $(wm_state "$camera"), listed: $(listed "$camera" && echo yes || echo no)"
xdotool windowactivate "$camera"
wait_for "the window manager could not bring the camera back" shown
# Brought back, it stays back: after a photo it shows again as it was, not minimised.
photos=$XDG_CACHE_HOME/XoltTvx3/Photo
xdotool mousemove --window "$camera" 288 8 click 1
photo_taken() { [ -n "$(find "$photos" -name '*.bmp' 2>/dev/null)" ]; }
wait_for "the shutter took no photo" photo_taken
sleep 1
wait_for "after a photo the camera came back $(wm_state "$camera")" shown

# A tray comes: Ctrl+H hides into it, and a second start shows the camera again.
trayer --edge bottom --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
trayer=$!
pids+=($trayer)
tray_running() { xdotool search --classname '^panel$' >/dev/null 2>&1; }
wait_for "no tray on the private display" tray_running
sleep 1
ctrl_h
wait_for "Ctrl+H with a tray did not hide the camera" no_camera_shown
[ "$(wm_state "$camera")" != Iconic ] || fail "with a tray the camera was minimised, not hidden"
start
wait_for "a second start on this display did not end" bash -c "! kill -0 $tarvex 2>/dev/null"
wait_for "a second start did not show the hidden camera" shown

# The tray goes away: Ctrl+H minimises again.
kill "$trayer"
wait "$trayer" 2>/dev/null || true
sleep 1
ctrl_h
sleep 1
minimised_and_listed || fail "Ctrl+H after the tray went away left the camera $(wm_state "$camera")"

# "Start minimised" without a tray: the camera starts minimised, where the window manager has it.
xdotool windowactivate "$camera"
wait_for "the window manager could not bring the camera back" shown
xdotool mousemove --window "$camera" 120 140 click 1
sleep 0.3
xdotool key ctrl+x
wait_for "the camera did not close" no_camera
mkdir -p "$XDG_CONFIG_HOME/Xolt"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"AutoSavePriod"=dword:00000001\n"AutoSaveNumber"=dword:00000001\n"StartMinimized"=dword:00000001\n' \
  >"$XDG_CONFIG_HOME/Xolt/Tvx3.reg"
start
wait_for "no camera window after a start minimised" some_camera
camera=$(any_camera)
wait_for "started minimised without a tray, the camera is $(wm_state "$camera")" minimised_and_listed
xdotool windowactivate "$camera"
wait_for "the window manager could not bring the camera back" shown

DISPLAY=$shared xdotool search --onlyvisible --name '^Tarvex3$' >/dev/null ||
  fail "the camera of the shared desktop is gone"
echo "Tarvex without a tray: all checks passed"
