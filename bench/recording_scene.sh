# Sourced by the recording benchmarks: the scene they record on their private 1920x1080 desktop,
# a terminal filling most of the screen, scrolling ten lines of a build log a second, and the
# pointer going round a circle. Adds the scene's processes to the caller's `pids` array.
start_recording_scene() {
  xterm -fn fixed -geometry 230x70+0+0 -e bash -c \
    'n=0; while :; do n=$((n+1)); printf "%s [%6d] compiling src/module_%02d/part_%03d.cpp (%d warnings)\n" "$(date +%T.%N)" $n $((n % 37)) $((n % 241)) $((n % 3)); sleep 0.1; done' &
  pids+=($!)
  python3 - <<'PY' &
import math, subprocess, time
t = 0.0
while True:
    x = 960 + int(500 * math.cos(t)); y = 540 + int(300 * math.sin(t))
    subprocess.run(['xdotool', 'mousemove', str(x), str(y)])
    t += 0.15
    time.sleep(0.05)
PY
  pids+=($!)
  sleep 2
}
