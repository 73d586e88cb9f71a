#!/usr/bin/env bash
# Makes the help lessons from the real programs: each lesson script under lessons/ starts the
# programs of BUILD_DIR/bin on a private desktop of 640 x 400, drives them through its topic,
# records the screen and the pointer, speaks the narration and packs LESSON.mtv into OUT_DIR.
# Usage: tools/make_lessons/make_lessons.sh BUILD_DIR OUT_DIR [LESSON ...]
#   LESSON is a lesson's name (cap0 ... cap15, man); all of them when none is given.
# Needs xdotool, espeak-ng, xsetroot, xterm and python3 (scripts/setup installs them).
set -euo pipefail

[ $# -ge 2 ] || { echo "Usage: $0 BUILD_DIR OUT_DIR [LESSON ...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "$1" && pwd)/bin
mkdir -p "$2"
outDir=$(cd "$2" && pwd)
shift 2
for tool in Tarvex tvx; do
  [ -x "$bin/$tool" ] || { echo "No $bin/$tool: build it first" >&2; exit 1; }
done

if [ $# -eq 0 ]; then
  set -- $(cd "$here/lessons" && ls *.sh | sed 's/\.sh$//' | sort -V)
fi
failed=()
for lesson in "$@"; do
  script=$here/lessons/$lesson.sh
  [ -f "$script" ] || { echo "No lesson $lesson ($script)" >&2; exit 2; }
  echo "== $lesson" >&2
  # Each lesson on a desktop of its own: fresh settings, nothing left over from the one before.
  if ! TVX_SCREEN=640x400x24 "$root/scripts/with-desktop" bash "$script" "$bin" "$outDir/$lesson.mtv"; then
    failed+=("$lesson")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Lessons that failed: ${failed[*]}" >&2
  exit 1
fi
