#!/usr/bin/env python3
"""Writes the pointer's place twenty times a second, as lines "TIME X Y", until it is stopped.

Sampled at twice the lesson's frame rate so that each frame can take the place nearest its time.
"""
import signal
import subprocess
import sys
import time

signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    taken = time.time()
    place = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                           text=True, check=False).stdout
    values = dict(line.split("=", 1) for line in place.split() if "=" in line)
    if "X" in values and "Y" in values:
        print(f"{taken:.3f} {values['X']} {values['Y']}", flush=True)
    time.sleep(max(0.0, taken + 0.05 - time.time()))
