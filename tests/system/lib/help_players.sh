# Sourced by the help system tests, which start a program whose help starts a tutorial player
# beside it. Set `player_program` to the player's path (in the test's own directory) before
# sourcing; the test defines `fail`, `bin` and `work`.

# The running players, not a child one of them forked that has not run its own program yet (it
# carries the player's command line until then).
players() {
  local all
  all=$(pgrep -f "^$player_program " || true)
  for p in $all; do
    grep -qx "$(ps -o ppid= -p "$p" | tr -d ' ')" <<<"$all" || echo "$p"
  done
}

# Waits until the number of players is $1 and prints their process ids, from one look.
await_players() {
  for _ in $(seq 100); do
    local now
    now=$(players)
    [ "$(grep -c . <<<"$now")" -eq "$1" ] && { [ -z "$now" ] || echo "$now"; return; }
    sleep 0.1
  done
  fail "$(players | wc -l) players running, not $1"
}

first() { "$@" | sed -n 1p; }
# Polled: a window that goes away while xdotool looks stops its --sync search.
await() {
  local found=
  for _ in $(seq 200); do
    found=$(first xdotool search --all --onlyvisible "$@" 2>/dev/null || true)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}

# A small lesson at each path given: a 160x120 test picture, a 24x24 pointer animation, a
# track and the description $1.
make_lessons() {
  local description=$1
  shift
  ffmpeg -loglevel error -f lavfi -i testsrc=size=160x120:rate=10 -frames:v 50 \
    -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 160x120 --interval 100 "$work/s.boa"
  ffmpeg -loglevel error -f lavfi -i testsrc2=size=24x24:rate=10 -frames:v 25 \
    -f rawvideo -pix_fmt bgr24 - | "$bin/tvx" encode --size 24x24 --interval 200 "$work/m.boa"
  python3 -c 'import struct,sys; sys.stdout.buffer.write(b"".join(struct.pack("<HH", 5 * i, 4 * i) for i in range(30)))' >"$work/t.bin"
  printf '%s' "$description" >"$work/d.txt"
  local lesson
  for lesson in "$@"; do
    "$bin/tvx" mtv pack --screen "$work/s.boa" --mouse "$work/m.boa" --track "$work/t.bin" \
      --description "$work/d.txt" --scale 1 "$lesson"
  done
}
