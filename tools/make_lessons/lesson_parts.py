#!/usr/bin/env python3
"""Makes the parts of a lesson that follow the recorded screen, frame by frame.

The recorder grabs frame i at start + i * interval; it was stopped at --stop, so the last frame
stands at that time and the first at stop - (frames - 1) * interval. From that clock:
- the mouse track: for each frame, the pointer's last sampled place, in the recorded area's
  coordinates (4-byte records x, y, little-endian 16-bit);
- the mouse animation: for each frame, the pointer drawn over the very pixels of the screen frame
  that the player's mouse picture covers (the player draws it opaque), the arrow filled orange
  with a ring while a button is down;
- the narration: each spoken sentence placed at the time it began, as 22.05 kHz 16-bit mono,
  exactly as long as the frames that a player shows, so that it never outlasts the screen and restarts with it.
"""
import argparse
import struct
import subprocess
import sys
import wave

MouseSize = 25  # odd, so that the pointer's tip stands on its middle pixel
Rate = 22050

# The arrow, tip at (0, 0), as rows of (first, last) columns; outlined by the pixels around it.
ArrowRows = [(0, 0), (0, 1), (0, 2), (0, 3), (0, 4), (0, 5), (0, 6), (0, 7), (0, 7), (0, 4),
             (0, 1), (2, 3), (3, 4), (3, 4)]


def arrow_mask():
    inside = set()
    for y, (a, b) in enumerate(ArrowRows):
        for x in range(a, b + 1):
            inside.add((x, y))
    outline = set()
    for (x, y) in inside:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in inside:
                    outline.add((x + dx, y + dy))
    return inside, outline


def ring(radius):
    points = set()
    for dy in range(-radius - 1, radius + 2):
        for dx in range(-radius - 1, radius + 2):
            d = (dx * dx + dy * dy) ** 0.5
            if radius - 0.75 <= d <= radius + 0.75:
                points.add((dx, dy))
    return points


def mouse_offset(position, scale, view, half):
    """Where the player puts the mouse picture along one axis (its own placement rule)."""
    offset = position
    if position * scale < half:
        offset = half - position * scale
    if view - position * scale < half:
        offset = int(view / scale) + view - half - position * scale
    return offset


def div0(a, b):
    """Division truncating towards zero, as the player's arithmetic does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--frames", type=int, required=True)
    p.add_argument("--interval", type=int, required=True)
    p.add_argument("--stop", type=float, required=True)
    p.add_argument("--area", required=True, help="left,top,width,height of the recorded area")
    p.add_argument("--picture", default="406,342", help="the player's picture area")
    p.add_argument("--screen-raw", required=True, help="the screen animation decoded (raw BGR)")
    p.add_argument("--pointer", required=True)
    p.add_argument("--presses", required=True)
    p.add_argument("--speech", required=True)
    p.add_argument("--track", required=True)
    p.add_argument("--mouse-raw", required=True)
    p.add_argument("--mouse-size", required=True)
    p.add_argument("--narration", required=True)
    a = p.parse_args()

    left, top, width, height = (int(v) for v in a.area.split(","))
    picture_w, picture_h = (int(v) for v in a.picture.split(","))
    step = a.interval / 1000.0
    times = [a.stop - (a.frames - 1 - i) * step for i in range(a.frames)]

    samples = []
    with open(a.pointer) as f:
        for line in f:
            t, x, y = line.split()
            samples.append((float(t), int(x), int(y)))
    if not samples:
        sys.exit("no pointer places were sampled")
    presses = []
    with open(a.presses) as f:
        down = None
        for line in f:
            kind, t = line.split()
            if kind == "down":
                down = float(t)
            elif down is not None:
                presses.append((down, float(t)))
                down = None

    # The track: the latest sample taken by the middle of each frame.
    track = []
    s = 0
    for t in times:
        while s + 1 < len(samples) and samples[s + 1][0] <= t + step / 2:
            s += 1
        x = min(max(samples[s][1] - left, 0), width - 1)
        y = min(max(samples[s][2] - top, 0), height - 1)
        track.append((x, y))

    # The mouse animation over the decoded screen frames.
    inside, outline = arrow_mask()
    press_ring = ring(9)
    half = MouseSize // 2
    frame_bytes = width * height * 3
    shown = 0
    with open(a.screen_raw, "rb") as screen, open(a.mouse_raw, "wb") as mouse:
        for i, (t, (x, y)) in enumerate(zip(times, track)):
            frame = screen.read(frame_bytes)
            if not frame:
                # A last frame that changes nothing is never shown by a player; neither are its
                # track record and mouse picture.
                break
            if len(frame) != frame_bytes:
                sys.exit(f"the screen animation breaks off in frame {i}")
            shown = i + 1
            box_x = mouse_offset(x, 1, width, half) + div0(picture_w - width - MouseSize, 2) \
                - div0(picture_w - width, 2)
            box_y = mouse_offset(y, 1, height, half) + div0(picture_h - height - MouseSize, 2) \
                - div0(picture_h - height, 2)
            tip = (x - box_x, y - box_y)
            pressed = any(d < t + step and u >= t for d, u in presses)
            pixels = bytearray(b"\xff" * (MouseSize * MouseSize * 3))
            for row in range(MouseSize):
                sy = box_y + row
                if not 0 <= sy < height:
                    continue
                x0 = max(box_x, 0)
                x1 = min(box_x + MouseSize, width)
                if x0 >= x1:
                    continue
                src = (sy * width + x0) * 3
                dst = (row * MouseSize + x0 - box_x) * 3
                pixels[dst:dst + (x1 - x0) * 3] = frame[src:src + (x1 - x0) * 3]

            def put(px, py, bgr):
                if 0 <= px < MouseSize and 0 <= py < MouseSize:
                    o = (py * MouseSize + px) * 3
                    pixels[o:o + 3] = bgr

            if pressed:
                for dx, dy in press_ring:
                    put(tip[0] + dx, tip[1] + dy, b"\x00\x60\xff")
            for dx, dy in outline:
                put(tip[0] + dx, tip[1] + dy, b"\x00\x00\x00")
            for dx, dy in inside:
                put(tip[0] + dx, tip[1] + dy, b"\x20\x90\xff" if pressed else b"\xff\xff\xff")
            mouse.write(pixels)
    if shown < a.frames - 1:
        sys.exit(f"the screen animation shows {shown} frames, not {a.frames}")
    if shown * a.interval > 60000:
        sys.exit(f"the lesson lasts {shown * a.interval / 1000:.1f} s: more than a minute")
    with open(a.track, "wb") as f:
        for x, y in track[:shown]:
            f.write(struct.pack("<HH", x, y))
    with open(a.mouse_size, "w") as f:
        f.write(f"{MouseSize}x{MouseSize}")

    # The narration.
    total = shown * a.interval * Rate // 1000
    samples16 = bytearray(total * 2)
    with open(a.speech) as f:
        for line in f:
            start, path = line.split(maxsplit=1)
            with wave.open(path.strip()) as w:
                if w.getframerate() != Rate or w.getsampwidth() != 2 or w.getnchannels() != 1:
                    sys.exit(f"{path}: not 22.05 kHz 16-bit mono")
                data = w.readframes(w.getnframes())
            at = int(round((float(start) - times[0]) * Rate))
            if at < 0:
                data = data[-at * 2:]
                at = 0
            data = data[:max(0, (total - at) * 2)]
            samples16[at * 2:at * 2 + len(data)] = data
    with wave.open(a.narration, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(Rate)
        w.writeframes(bytes(samples16))


if __name__ == "__main__":
    main()
