#!/usr/bin/env bash
# From a key press to the photo on disk: Tarvex hidden in the tray with the default hide delay
# (100 ms), another program focused, Ctrl+Alt+Z typed with xdotool (XTEST, as a keyboard would),
# and the time until the photo's file is complete (the size of a BMP of the whole screen). Prints
# each run and the median; the goal is under 150 ms. Runs inside its own private desktop.
# Usage: bench/shortcut_latency.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TVX_SHORTCUT_BENCH_DESKTOP:-}" ]; then
  TVX_SHORTCUT_BENCH_DESKTOP=1 exec "$root/scripts/with-desktop" "$0" "$@"
fi
bin=${1:-$root/build}/bin
runs=${2:-20}
work=$(mktemp -d)
pid=
xterm_pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

photos=$XDG_CACHE_HOME/XoltTvx3/Photo
mkdir -p "$XDG_CONFIG_HOME/Xolt"
# Read in order up to the first missing number: everything up to PlaySound is given.
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n%s\n' \
  '"AutoSavePriod"=dword:00000001
"AutoSaveNumber"=dword:00000001
"StartMinimized"=dword:00000001
"HideDelay"=dword:00000064
"DrawCursorPhoto"=dword:00000000
"PhotoTimer"=dword:00000000
"PlaySound"=dword:00000000' >"$XDG_CONFIG_HOME/Xolt/Tvx3.reg"

xterm -geometry 40x8+0+0 -title latency-focus -e sleep 3600 2>/dev/null &
xterm_pid=$!
"$bin/Tarvex" >"$work/tarvex.log" 2>&1 &
pid=$!
# The splash's two seconds, the hook host and the tray icon.
sleep 4
focus=$(xdotool search --onlyvisible --name '^latency-focus$' | sed -n 1p)
xdotool windowactivate "$focus"
sleep 0.5

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
python3 - "$photos" "$runs" "$screen_w" "$screen_h" <<'PY'
import os, subprocess, sys, time
photos, runs, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
# A 24-bit BMP: the 54-byte headers and rows padded to four bytes.
complete = 54 + (width * 3 + 3) // 4 * 4 * height
def listing():
    try:
        return {n for n in os.listdir(photos) if n.endswith(".bmp")}
    except FileNotFoundError:
        return set()
def written(names):
    for name in names:
        try:
            if os.path.getsize(os.path.join(photos, name)) >= complete:
                return True
        except FileNotFoundError:
            pass
    return False
times = []
for run in range(runs):
    # Past the one-second pause of the last key, and past the last photo's second.
    time.sleep(1.2)
    before = listing()
    start = time.perf_counter()
    subprocess.run(["xdotool", "key", "ctrl+alt+z"], check=True)
    while not written(listing() - before):
        if time.perf_counter() - start > 5:
            sys.exit("no photo within 5 s")
        time.sleep(0.001)
    ms = (time.perf_counter() - start) * 1000
    times.append(ms)
    print("run %2d: %6.1f ms" % (run + 1, ms))
times.sort()
print("median %.1f ms, best %.1f ms, worst %.1f ms (goal: under 150 ms with the 100 ms hide delay)"
      % (times[len(times) // 2], times[0], times[-1]))
PY
