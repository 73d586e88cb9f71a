#!/usr/bin/env bash
# The help lessons in assets/lessons: the set is complete (one for each topic of the help window,
# and the files manager's once that program is built), each file's parts add up to its size, its
# screen fits the player's picture area, its mouse track and mouse animation have one entry for
# each frame that a player shows and point into the screen, its narration is 22.05 kHz 8-bit mono
# and as long as the frames, and its description starts with its topic. Then one lesson is played
# by the real CapHelp (scripts/with-desktop gives DISPLAY): its window shows and its picture moves.
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
lessons=$root/assets/lessons
work=$(mktemp -d)
player=
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The lessons that must be there: cap<tag>.mtv for each topic of the help window, with the topic's
# caption as the first line of its description; man.mtv once the files manager is built.
sed -n 's/^ *{"Label[0-9]*", "\([^"]*\)", [0-9]*, [0-9]*, [0-9]*, \([0-9]*\)},$/cap\2 \1/p' \
  "$root/src/tarvex/HelpTopics.h" >"$work/expected"
[ "$(wc -l <"$work/expected")" -eq 16 ] || fail "the help topics were not found in HelpTopics.h"
[ -x "$bin/Manager" ] && echo "man Files Manager" >>"$work/expected"

python3 - "$lessons" "$work/expected" "$bin/tvx" "$work" <<'PY' || exit 1
import os, struct, subprocess, sys, wave

lessons, expected_file, tvx, work = sys.argv[1:5]
# The picture area of both players' layouts (src/orbview/CapHelp.ini,
# tests/data/layouts/ManHelp.ini): a lesson's screen larger than it would be cut.
PictureWidth, PictureHeight = 406, 342
problems = []

def check(ok, lesson, what):
    if not ok:
        problems.append(f"{lesson}: {what}")
    return ok

expected = {}
with open(expected_file) as f:
    for line in f:
        name, caption = line.rstrip("\n").split(" ", 1)
        expected[name] = caption
present = {n[:-4] for n in os.listdir(lessons) if n.endswith(".mtv")}
for name in sorted(set(expected) - present):
    problems.append(f"{name}.mtv is missing")
for name in sorted(present - set(expected)):
    problems.append(f"{name}.mtv belongs to no help topic")

def shown_frames(path, width, height):
    """The frames a player shows: every frame the decoder delivers."""
    out = subprocess.run([tvx, "decode", path], capture_output=True, check=True).stdout
    return len(out) // (width * height * 3), len(out) % (width * height * 3)

def info(path):
    out = subprocess.run([tvx, "info", path], capture_output=True, text=True, check=True).stdout
    return dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)

total = 0
for name in sorted(present & set(expected)):
    path = os.path.join(lessons, name + ".mtv")
    data = open(path, "rb").read()
    total += len(data)
    # The header and the parts, read here field by field so that a writer's fault is not hidden
    # by the same fault in the reader.
    if not check(data[:4] == b"MTV1", name, "no MTV1 magic"):
        continue
    sound_flag, scale, dlen = struct.unpack_from("<BBH", data, 4)
    check(sound_flag != 0, name, "no sound")
    check(scale == 1, name, f"scale {scale}, not 1")
    at = 8
    description = data[at:at + dlen].decode("latin-1")
    at += dlen
    parts = []
    for _ in range(4 if sound_flag else 3):
        if not check(at + 8 <= len(data), name, "ends inside a part length"):
            break
        (length,) = struct.unpack_from("<q", data, at)
        at += 8
        if not check(0 < length <= len(data) - at, name, f"part length {length} runs past the end"):
            break
        parts.append(data[at:at + length])
        at += length
    if not check(len(parts) == (4 if sound_flag else 3) and at == len(data), name,
                 f"the parts end at {at}, the file at {len(data)}"):
        continue
    screen, mouse, track, sound = parts
    check(description.split("\n", 1)[0] == expected[name], name,
          f"description starts {description[:40]!r}, not with the topic {expected[name]!r}")

    for part, file in ((screen, "screen.boa"), (mouse, "mouse.boa")):
        open(os.path.join(work, file), "wb").write(part)
    s = info(os.path.join(work, "screen.boa"))
    m = info(os.path.join(work, "mouse.boa"))
    sw, sh, si = int(s["width"]), int(s["height"]), int(s["interval"])
    mw, mh, mi = int(m["width"]), int(m["height"]), int(m["interval"])
    check(sw <= PictureWidth and sh <= PictureHeight, name,
          f"screen {sw}x{sh} does not fit the picture area {PictureWidth}x{PictureHeight}")
    check(si == 100 and mi == 100, name, f"intervals {si} and {mi} ms, not 100")
    frames, rest = shown_frames(os.path.join(work, "screen.boa"), sw, sh)
    check(rest == 0, name, "the screen animation breaks off inside a frame")
    check(0 < frames * si <= 60000, name, f"{frames} frames: not under a minute")
    # The mouse animation runs beside the screen at the same rate: a shorter one would restart
    # the lesson early, a longer one is never seen to its end.
    check(int(m["frames"]) == frames, name,
          f"mouse animation of {m['frames']} frames beside {frames} screen frames")
    check(len(track) == 4 * frames, name,
          f"mouse track of {len(track)} bytes beside {frames} frames of 4-byte records")
    points = [struct.unpack_from("<HH", track, i) for i in range(0, len(track) - 3, 4)]
    check(all(x < sw and y < sh for x, y in points), name, "the mouse track leaves the screen")
    check(len(set(points)) > 1, name, "the pointer never moves")

    open(os.path.join(work, "sound.wav"), "wb").write(sound)
    try:
        with wave.open(os.path.join(work, "sound.wav")) as w:
            fmt = (w.getframerate(), w.getsampwidth(), w.getnchannels())
            seconds = w.getnframes() / w.getframerate()
            samples = w.readframes(w.getnframes())
    except (wave.Error, EOFError) as e:
        check(False, name, f"the sound is no PCM wave: {e}")
        continue
    check(fmt == (22050, 1, 1), name, f"sound {fmt}, not 22050 Hz 8-bit mono")
    # The player plays the sound once per round; it ends with the frames, give or take a frame.
    check(abs(seconds - frames * si / 1000) <= si / 1000, name,
          f"{seconds:.2f} s of sound beside {frames * si / 1000:.2f} s of frames")
    check(max(samples) - min(samples) > 64, name, "the narration is silent")

check(total <= 40 * 1024 * 1024, "assets/lessons", f"{total} bytes: more than 40 MB together")
for p in problems:
    print("FAIL:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

# One lesson played by the real tutorial player beside its lesson, as installed.
[ -n "${DISPLAY:-}" ] || fail "needs the private desktop of scripts/with-desktop"
cp "$bin/CapHelp" "$lessons/cap0.mtv" "$work/"
"$work/CapHelp" "$work/cap0.mtv" >"$work/player.log" 2>&1 &
player=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$player" --name '^Tarvex Help$' 2>/dev/null | sed -n 1p || true)
  [ -n "$window" ] && break
  kill -0 "$player" 2>/dev/null || { cat "$work/player.log" >&2; fail "CapHelp ended"; }
  sleep 0.1
done
[ -n "$window" ] || fail "CapHelp shows no window"
info=$(xwininfo -id "$window")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
# The picture area (406 x 342 at the window's top-left), sampled for a few seconds: the lesson
# moves the pointer from its first seconds on.
for i in $(seq 12); do
  ffmpeg -loglevel error -f x11grab -video_size 406x342 -i "$DISPLAY+$x,$y" -frames:v 1 \
    -f rawvideo -pix_fmt rgb24 "$work/picture$i.raw"
  sleep 0.5
done
kill -0 "$player" 2>/dev/null || fail "CapHelp ended while playing"
[ "$(md5sum "$work"/picture*.raw | cut -d' ' -f1 | sort -u | wc -l)" -gt 1 ] ||
  fail "the player's picture does not change"
python3 - "$work/picture12.raw" <<'PY' || fail "the player's picture is blank"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if len(set(data[i:i + 3] for i in range(0, len(data), 3))) > 16 else 1)
PY
echo ok
