# Shared steps of the lesson scripts: each lesson script sources this file, sets up the programs on
# the private desktop, records a stretch of the screen while it drives them with xdotool, says what
# happens, and packs the lesson. Run by make_lessons.sh inside scripts/with-desktop.
# Usage of a lesson script: LESSON.sh BUILD_DIR OUT.mtv
set -euo pipefail

bin=$1
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lesson=$(basename "$out" .mtv)
[ -n "${DISPLAY:-}" ] || { echo "$lesson: needs the private desktop of scripts/with-desktop" >&2; exit 1; }

# The recorded stretch of the desktop is exactly the player's picture area (406 x 342 at scale 1),
# so the lesson fills it without being cut.
readonly AreaWidth=406 AreaHeight=342
# The camera window's place on the desktop unless a lesson asks for another.
CameraX=40
CameraY=24
# The pause that a step is given to show its result on a loaded machine.
readonly Settle=${TVX_LESSON_SETTLE:-1}

work=$(mktemp -d "${TMPDIR:-/tmp}/tvx-lesson.XXXXXX")
programs=$work/programs
pids=()
recorder=
sampler=
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$lesson: FAIL: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }; done
  exit 1
}
step() { echo "$lesson: $*" >&2; }
now() { date +%s.%N; }

first() { "$@" 2>/dev/null | sed -n 1p; }
# Waits for a visible window whose name matches and prints its id; fails with `what` otherwise.
await_window() {
  local what=$1
  shift
  for _ in $(seq 150); do
    local found
    found=$(first xdotool search --all --onlyvisible "$@" || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
  fail "$what did not show"
}
# Prints the id of a visible window that matches within `seconds`, or nothing: for the steps
# whose window only some builds of the programs show.
maybe_window() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    local found
    found=$(first xdotool search --all --onlyvisible "$@" || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}
# Prints the id of a visible window of the capture program other than the camera window that
# shows within `seconds`, or nothing.
other_window() {
  for _ in $(seq $(($1 * 10))); do
    local found
    found=$(xdotool search --all --onlyvisible --pid "$tarvex" --name '.' 2>/dev/null | grep -vx "$camera" | sed -n 1p || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}
# Sets WX and WY to the top-left of a window's client area on the screen.
window_origin() {
  local info
  info=$(xwininfo -id "$1") || fail "window $1 is gone"
  WX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  WY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}
# Whether the camera window is shown.
camera_shown() { [ -n "$(first xdotool search --all --onlyvisible --pid "$tarvex" --name '^Tarvex3$' || true)" ]; }

# Waits until no visible window matches.
await_gone() {
  local what=$1
  shift
  for _ in $(seq 150); do
    [ -z "$(first xdotool search --all --onlyvisible "$@" || true)" ] && return
    sleep 0.1
  done
  fail "$what did not go away"
}

# The desktop the programs stand on: a quiet colour and a terminal with a few lines of text, so
# that photos and targets have something to show.
desktop() {
  xsetroot -solid '#3b6f9e'
  xterm -geometry 40x3+24+276 -bg '#fdf6e3' -fg '#333333' -title Notes \
    -e bash -c 'printf "Meeting notes\n- draft the report\n- send the pictures"; sleep 100000' \
    >"$work/xterm.log" 2>&1 &
  pids+=($!)
  await_window "the terminal" --name '^Notes$' >/dev/null
}

# The capture program from BUILD_DIR, started from a program directory of its own (its sound
# beside it, as installed) with the fresh settings of the private desktop; its camera window is
# moved to (x, y) when given, else to (CameraX, CameraY).
start_tarvex() {
  CameraX=${1:-$CameraX}
  CameraY=${2:-$CameraY}
  mkdir -p "$programs"
  cp "$bin/Tarvex" "$bin/takephoto1.wav" "$programs/"
  [ -x "$bin/Manager" ] && cp "$bin/Manager" "$programs/"
  "$programs/Tarvex" >"$work/tarvex.log" 2>&1 &
  tarvex=$!
  pids+=($tarvex)
  camera=$(await_window "the camera window" --pid "$tarvex" --name '^Tarvex3$')
  xdotool windowmove --sync "$camera" "$CameraX" "$CameraY"
  xdotool windowactivate --sync "$camera" 2>/dev/null || true
  sleep "$Settle"
}

# The middle of a control of the camera window, in the window.
control_point() {
  case $1 in
  shutter) echo 288 8 ;;
  mode) echo 327 55 ;;
  scale) echo 281 155 ;;
  desktop) echo 281 133 ;;
  rectangle) echo 257 155 ;;
  control) echo 281 176 ;;
  around-mouse) echo 306 155 ;;
  save) echo 261 112 ;;
  copy) echo 296 112 ;;
  options) echo 261 200 ;;
  manager) echo 296 200 ;;
  close) echo 23 34 ;;
  minimize) echo 38 35 ;;
  help) echo 54 33 ;;
  display) echo 118 141 ;;
  *) fail "no control $1" ;;
  esac
}
# Moves the pointer onto a control of the camera window.
glide_to() {
  local point
  point=($(control_point "$1"))
  glide $((CameraX + point[0])) $((CameraY + point[1]))
}

# Moves the pointer to (x, y) in small steps, as a hand would, over about half a second.
glide() {
  local x=$1 y=$2
  eval "$(xdotool getmouselocation --shell)"
  local fromX=$X fromY=$Y
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $((fromX + (x - fromX) * i / 6)) $((fromY + (y - fromY) * i / 6))
    sleep 0.05
  done
}
# Holds a button (1 unless given) down long enough to be seen in the lesson, and logs the press
# for the mouse animation.
click() {
  local button=${1:-1}
  echo "down $(now)" >>"$work/presses"
  xdotool mousedown "$button"
  sleep 0.3
  xdotool mouseup "$button"
  echo "up $(now)" >>"$work/presses"
}
# Drags with button 1 from where the pointer is to (x, y).
drag() {
  echo "down $(now)" >>"$work/presses"
  xdotool mousedown 1
  sleep 0.2
  glide "$1" "$2"
  sleep 0.2
  xdotool mouseup 1
  echo "up $(now)" >>"$work/presses"
}
# The options dialog: opened from the camera's Options button; OX, OY is its client area's
# top-left.
open_options() {
  glide_to options
  click
  options=$(await_window "the options dialog" --pid "$tarvex" --name '^Tarvex Options$')
  window_origin "$options"
  OX=$WX
  OY=$WY
  sleep "$Settle"
}
# The middle of a part of the options dialog, in its client area.
options_point() {
  case $1 in
  program) echo 55 22 ;;
  photo) echo 145 22 ;;
  video) echo 220 22 ;;
  audio) echo 290 22 ;;
  auto-save) echo 345 22 ;;
  ok) echo 268 252 ;;
  cancel) echo 348 252 ;;
  *) fail "no part $1 of the options dialog" ;;
  esac
}
# Moves the pointer to (x, y) of the options dialog's client area.
glide_options() { glide $((OX + $1)) $((OY + $2)); }
# Clicks a part of the options dialog.
options_click() {
  local point
  point=($(options_point "$1"))
  glide_options "${point[@]}"
  click
  sleep 1
}
# Closes the options dialog with Cancel, so that nothing changes.
cancel_options() {
  options_click cancel
  await_gone "the options dialog" --pid "$tarvex" --name '^Tarvex Options$'
}
# The area that shows the whole options dialog and the camera's Options button beside it.
readonly OptionsAreaLeft=116 OptionsAreaTop=22

# Presses keys in the active window.
keys() { xdotool key --delay 150 "$@"; }

# Starts recording the 406 x 342 stretch whose top-left is (left, top), the desktop's top-left
# unless given, and the pointer's places.
record_start() {
  area_left=${1:-0}
  area_top=${2:-0}
  "$bin/tvx" record --target "rect:$area_left,$area_top,$((area_left + AreaWidth)),$((area_top + AreaHeight))" \
    --interval 100 --sound off --encode during -o "$work/screen" >"$work/record.log" 2>&1 &
  recorder=$!
  python3 "$here/sample_pointer.py" >"$work/pointer" 2>"$work/sampler.log" &
  sampler=$!
  : >"$work/presses"
  : >"$work/speech"
  speech_end=0
  # The first frames show the scene at rest before anything happens.
  sleep 1
  kill -0 "$recorder" 2>/dev/null || fail "the recorder did not start"
}

# Milliseconds of the wall clock.
now_ms() { date +%s%3N; }
# Waits until the last sentence has been spoken.
hush() {
  local left=$((speech_end - $(now_ms)))
  [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  return 0
}
# Speaks a sentence from now on; the next step may run while it is spoken (it is to say what the
# screen shows), the next sentence waits for its end.
say() {
  local n
  n=$(($(wc -l <"$work/speech") + 1))
  # Spoken into a file while the sentence before is still being said.
  espeak-ng -v en-us -s 160 -w "$work/say$n.wav" "$1" &
  local speaker=$!
  hush
  wait "$speaker" || fail "espeak-ng failed"
  local start
  start=$(now_ms)
  # espeak-ng writes 22.05 kHz 16-bit mono after a 44-byte header.
  local length=$((($(stat -c %s "$work/say$n.wav") - 44) * 1000 / 44100))
  printf '%d.%03d %s\n' $((start / 1000)) $((start % 1000)) "$work/say$n.wav" >>"$work/speech"
  speech_end=$((start + length + 400))
}

# Stops the recording once the narration is over and the result has been seen.
record_stop() {
  hush
  sleep 0.8
  local stop
  stop=$(now)
  kill -INT "$recorder"
  wait "$recorder" || fail "the recorder failed"
  recorder=
  kill "$sampler" 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true
  sampler=
  echo "$stop" >"$work/stop"
}

# Writes the lesson: the screen animation, the mouse track and animation and the narration made to
# the frames' times, the description, all packed into OUT.mtv.
pack_lesson() {
  local description=$1
  local screen=$work/screen.boa
  [ -s "$screen" ] || fail "no screen animation was recorded"
  local frames interval
  frames=$("$bin/tvx" info "$screen" | sed -n 's/^frames: //p')
  interval=$("$bin/tvx" info "$screen" | sed -n 's/^interval: //p')
  [ "${frames:-0}" -gt 0 ] || fail "the screen animation has no frames"
  "$bin/tvx" decode "$screen" | python3 "$here/lesson_parts.py" --screen-raw /dev/stdin --frames "$frames" --interval "$interval" --stop "$(cat "$work/stop")" \
    --area "$area_left,$area_top,$AreaWidth,$AreaHeight" --pointer "$work/pointer" \
    --presses "$work/presses" --speech "$work/speech" --track "$work/track.bin" \
    --mouse-raw "$work/mouse.raw" --mouse-size "$work/mouse.size" --narration "$work/narration16.wav" ||
    fail "the lesson's parts could not be made"
  "$bin/tvx" encode --size "$(cat "$work/mouse.size")" --interval "$interval" -i "$work/mouse.raw" \
    "$work/mouse.boa" || fail "the mouse animation could not be encoded"
  "$bin/tvx" convert-wave "$work/narration16.wav" "$work/narration.wav" --format 9 ||
    fail "the narration could not be converted"
  printf '%s' "$description" >"$work/description.txt"
  mkdir -p "$(dirname "$out")"
  "$bin/tvx" mtv pack --screen "$screen" --mouse "$work/mouse.boa" --track "$work/track.bin" \
    --description "$work/description.txt" --scale 1 --sound "$work/narration.wav" "$out" ||
    fail "the lesson could not be packed"
  step "$(stat -c %s "$out") bytes, $frames frames"
}
