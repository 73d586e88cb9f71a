#!/usr/bin/env bash
# tvx shot grabs exactly the screen pixels of each target, applies the capture scale by the
# rules (averaged or sampled contractions, enlargements), draws the cursor with its hot spot on
# the pointer, and says clearly why it cannot take a photo.
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
# Exact pixels need a screen that no other test draws on: a private desktop of our own.
if [ -z "${TVX_SHOT_PRIVATE_DESKTOP:-}" ]; then
  TVX_SHOT_PRIVATE_DESKTOP=1 TVX_SCREEN=800x600x24 exec "$root/scripts/with-desktop" \
    bash "$0" "$@"
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  umount -l "$work/full" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Expected pictures are made by this small, independent statement of the rules from a grab of
# the root window by another tool (ImageMagick's import).
cat >"$work/expect.py" <<'PY'
import sys

def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b'P6' and fields[3] == b'255', 'an 8-bit PPM is expected'
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + w * h * 3]
    return w, h, [list(pixels[y * w * 3:(y + 1) * w * 3]) for y in range(h)]

def write_ppm(path, w, h, rows):
    with open(path, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (w, h))
        for row in rows:
            f.write(bytes(row))

def area(src, l, t, r, b):
    # The screen rectangle; black where it lies off the screen.
    w, h, rows = src
    out = []
    for y in range(t, b):
        row = []
        for x in range(l, r):
            row += rows[y][x * 3:x * 3 + 3] if 0 <= x < w and 0 <= y < h else [0, 0, 0]
        out.append(row)
    return r - l, b - t, out

def round_half_even(n, d):
    q, rem = divmod(n, d)
    return q + 1 if 2 * rem > d or (2 * rem == d and q % 2) else q

def scale(src, num, den, smooth):
    w, h, rows = src
    if smooth and num < den:
        n = den
        tw, th = w // n, h // n
        out = []
        for r in range(th):
            row = []
            for c in range(tw):
                for ch in range(3):
                    s = sum(rows[y][x * 3 + ch] for y in range(r * n, r * n + n)
                            for x in range(c * n, c * n + n))
                    row.append(s // (n * n))
            out.append(row)
        return tw, th, out
    tw, th = round_half_even(w * num, den), round_half_even(h * num, den)
    # The source pixel under the centre of each target pixel.
    out = []
    for y in range(th):
        sy = (2 * y + 1) * h // (2 * th)
        row = []
        for x in range(tw):
            sx = (2 * x + 1) * w // (2 * tw)
            row += rows[sy][sx * 3:sx * 3 + 3]
        out.append(row)
    return tw, th, out

def cursor(src, bits, mask, width, left, top, fg, bg):
    # Draws a two-colour bitmap cursor (XBM rows, least significant bit first) at left, top.
    w, h, rows = src
    rows = [list(r) for r in rows]
    per_row = (width + 7) // 8
    for cy in range(len(bits) // per_row):
        for cx in range(width):
            byte = cy * per_row + cx // 8
            if not (mask[byte] >> (cx % 8)) & 1:
                continue
            x, y = left + cx, top + cy
            if 0 <= x < w and 0 <= y < h:
                colour = fg if (bits[byte] >> (cx % 8)) & 1 else bg
                rows[y][x * 3:x * 3 + 3] = colour
    return w, h, rows

cmd, args = sys.argv[1], sys.argv[2:]
if cmd == 'area':
    src, l, t, r, b, out = args[0], *map(int, args[1:5]), args[5]
    write_ppm(out, *area(read_ppm(src), l, t, r, b))
elif cmd == 'scale':
    src, num, den, smooth, out = args[0], int(args[1]), int(args[2]), args[3] == 'on', args[4]
    write_ppm(out, *scale(read_ppm(src), num, den, smooth))
elif cmd == 'cursor':
    # src left top out: the 8 x 8 test cursor, red on blue
    src, left, top, out = args[0], int(args[1]), int(args[2]), args[3]
    bits = [0xFF, 0x81, 0x81, 0x99, 0x99, 0x81, 0x81, 0xFF]
    mask = [0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E]
    write_ppm(out, *cursor(read_ppm(src), bits, mask, 8, left, top, [255, 0, 0], [0, 0, 255]))
PY
expect() { python3 "$work/expect.py" "$@"; }
# The two pictures have the same size and every pixel equal.
same() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || fail "$3: $differ pixels differ"
}
oracle() { import -window root -depth 8 "$work/screen.ppm"; }
shot() { "$bin/tvx" shot "$@"; }

# A root picture in which every pixel differs from its neighbours.
python3 -c "
import sys
w, h = 800, 600
sys.stdout.buffer.write(b'P6\n%d %d\n255\n' % (w, h) + bytes(
    v for y in range(h) for x in range(w)
    for v in ((x * 7 + y * 3) & 255, (x ^ y) & 255, (x * y + 5 * y) & 255)))" >"$work/root.ppm"
display -window root "$work/root.ppm" || true # sets the background, then reports 1
oracle
[ "$(compare -metric AE "$work/screen.ppm" "$work/root.ppm" null: 2>&1)" -lt 100 ] ||
  fail "the root picture was not set"

# --- Desktop: the primary screen, which is the whole 800 x 600 screen here.
shot -o "$work/desktop.bmp"
same "$work/desktop.bmp" "$work/screen.ppm" "desktop"
[ "$(identify -format '%m %wx%h' "$work/desktop.bmp")" = "BMP3 800x600" ] ||
  fail "desktop: not an 800 x 600 BMP"
[ "$(od -An -tu2 -j28 -N2 "$work/desktop.bmp" | tr -d ' ')" = 24 ] || fail "desktop: not 24-bit"

# --- Rectangles, inside and partly off the screen (black there).
for rect in 31,17,134,78 0,0,1,1 799,599,800,600 -10,-20,50,40 770,580,830,640 -5,300,805,301; do
  IFS=, read -r l t r b <<<"$rect"
  shot --target "rect:$rect" -o "$work/rect.bmp"
  expect area "$work/screen.ppm" "$l" "$t" "$r" "$b" "$work/rect.ppm"
  same "$work/rect.bmp" "$work/rect.ppm" "rect:$rect"
done

# --- Capture scale: 1/2 averaged and sampled (103 x 61 gives 51 x 30 and 52 x 30), 3 X, 1/10.
expect area "$work/screen.ppm" 31 17 134 78 "$work/source.ppm"
for scale in 1/2:on 1/2:off 3:on 3:off 1/10:on 1/10:off 1/3:on 2:off; do
  IFS=: read -r factor smooth <<<"$scale"
  num=${factor%%/*}
  den=1
  [ "$factor" = "$num" ] || den=${factor#*/}
  shot --target rect:31,17,134,78 --scale "$factor" --smooth "$smooth" -o "$work/scaled.bmp"
  expect scale "$work/source.ppm" "$num" "$den" "$smooth" "$work/scaled.ppm"
  same "$work/scaled.bmp" "$work/scaled.ppm" "scale $factor smooth $smooth"
done
[ "$(identify -format '%wx%h' "$work/scaled.bmp")" = 206x122 ] || fail "2 X size"
shot --target rect:31,17,134,78 --scale 1/2 -o "$work/half.bmp"
[ "$(identify -format '%wx%h' "$work/half.bmp")" = 51x30 ] || fail "1/2 averaged size"
shot --target rect:31,17,134,78 --scale 1/2 --smooth off -o "$work/half.bmp"
[ "$(identify -format '%wx%h' "$work/half.bmp")" = 52x30 ] || fail "1/2 sampled size"

# --- Around the mouse: centred on the pointer, pushed back onto the screen.
for case in 400,300:200x100:300,250 5,5:200x100:0,0 795,595:200x100:600,500 \
  799,0:801x10:0,0; do
  IFS=: read -r pointer size topLeft <<<"$case"
  xdotool mousemove "${pointer%,*}" "${pointer#*,}"
  shot --target "mouse:$size" -o "$work/mouse.bmp"
  l=${topLeft%,*} t=${topLeft#*,} w=${size%x*} h=${size#*x}
  oracle
  expect area "$work/screen.ppm" "$l" "$t" $((l + w)) $((t + h)) "$work/mouse.ppm"
  same "$work/mouse.bmp" "$work/mouse.ppm" "mouse:$size at $pointer"
done

# --- Control: the window under the point, exactly its rectangle.
convert -size 120x80 -depth 8 gradient:yellow-navy "$work/window.ppm"
display -geometry +200+150 -title tvx-shot-window "$work/window.ppm" &
pids+=($!)
window=$(xdotool search --sync --name tvx-shot-window | head -n1)
sleep 0.5 # let it paint
info=$(xwininfo -id "$window")
x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
w=$(awk '/Width:/ {print $2}' <<<"$info")
h=$(awk '/Height:/ {print $2}' <<<"$info")
xdotool mousemove 5 5
oracle
shot --target "control:$((x + 30)),$((y + 20))" -o "$work/control.bmp"
expect area "$work/screen.ppm" "$x" "$y" $((x + w)) $((y + h)) "$work/control.ppm"
same "$work/control.bmp" "$work/control.ppm" "control window"
shot --target "control:$((x + w + 40)),$((y + 20))" -o "$work/bare.bmp"
same "$work/bare.bmp" "$work/screen.ppm" "control on the bare desktop is the whole screen"

# --- The cursor: an 8 x 8 red-on-blue cursor with its hot spot at (3, 5), pointer at 400, 300.
# The window manager keeps its own cursor on the desktop, so this part runs on a bare X server
# of its own (kept from resetting when its last client leaves).
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
desktop_display=$DISPLAY
export DISPLAY=:$(head -n1 "$work/display")
display -window root "$work/root.ppm" || true
cat >"$work/cursor.xbm" <<'XBM'
#define cursor_width 8
#define cursor_height 8
#define cursor_x_hot 3
#define cursor_y_hot 5
static unsigned char cursor_bits[] = {
  0xff, 0x81, 0x81, 0x99, 0x99, 0x81, 0x81, 0xff};
XBM
cat >"$work/mask.xbm" <<'XBM'
#define mask_width 8
#define mask_height 8
static unsigned char mask_bits[] = {
  0x7e, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7e};
XBM
xsetroot -cursor "$work/cursor.xbm" "$work/mask.xbm" -fg red -bg blue
xdotool mousemove 400 300
oracle
for rect in 380,280,420,320 398,296,420,320 350,250,398,296 401,301,450,350; do
  IFS=, read -r l t r b <<<"$rect"
  shot --cursor --target "rect:$rect" -o "$work/cursor.bmp"
  expect area "$work/screen.ppm" "$l" "$t" "$r" "$b" "$work/plain.ppm"
  expect cursor "$work/plain.ppm" $((400 - 3 - l)) $((300 - 5 - t)) "$work/cursor.ppm"
  same "$work/cursor.bmp" "$work/cursor.ppm" "cursor in rect:$rect"
done
shot --target rect:380,280,420,320 -o "$work/nocursor.bmp"
expect area "$work/screen.ppm" 380 280 420 320 "$work/plain.ppm"
same "$work/nocursor.bmp" "$work/plain.ppm" "no cursor without --cursor"
export DISPLAY=$desktop_display

# --- --wait: the screen changed during the wait is what the photo holds.
shot --wait 3000 --target rect:0,0,10,10 -o "$work/waited.bmp" &
waiter=$!
xsetroot -solid '#123456'
wait "$waiter"
[ "$(convert "$work/waited.bmp" -format '%[pixel:p{5,5}]' info:)" = "srgb(18,52,86)" ] ||
  fail "--wait grabbed before the screen changed"

# --- Without -o: saved in the photo directory under its date name, the path printed.
# The default photo directory lies in the (private) cache directory.
before=$(date +%Y-%m-%d,%H-%M-%S)
path=$(shot --target rect:31,17,134,78)
after=$(date +%Y-%m-%d,%H-%M-%S)
oracle
name=$(basename "$path")
[ "$(dirname "$path")" = "$XDG_CACHE_HOME/XoltTvx3/Photo" ] || fail "default photo path: $path"
[[ $name =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2},[0-9]{2}-[0-9]{2}-[0-9]{2}\.bmp$ ]] || fail "name: $name"
[[ ! ${name%.bmp} < $before && ! ${name%.bmp} > $after ]] || fail "$name is not the time of the shot"
expect area "$work/screen.ppm" 31 17 134 78 "$work/rect.ppm"
same "$path" "$work/rect.ppm" "photo saved in the photo directory"
# Shots in one second never replace each other: the later ones get " (2)", " (3)".
paths=()
for _ in 1 2 3 4; do paths+=("$(shot --target rect:0,0,8,8)"); done
[ "$(printf '%s\n' "${paths[@]}" | sort -u | wc -l)" -eq 4 ] || fail "a photo was replaced"
for p in "${paths[@]}"; do
  [ -f "$p" ] || fail "missing $p"
  [[ $(basename "$p") =~ ^[0-9,-]{19}(\ \([0-9]+\))?\.bmp$ ]] || fail "name: $p"
done
# A photo directory of the user's choice, from the settings store; made when missing.
mkdir -p "$XDG_CONFIG_HOME/Xolt"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3]\n"PhotoPath"="%s/my shots/"\n' \
  "$work" >"$XDG_CONFIG_HOME/Xolt/Tvx3.reg"
path=$(shot --target rect:0,0,8,8)
[ "$(dirname "$path")" = "$work/my shots" ] || fail "stored photo path not used: $path"
[ -f "$path" ] || fail "no file at $path"

# --- What cannot be photographed is said clearly, with status 1; wrong command lines give 2.
check_error() {
  local expected=$1
  shift
  if "$bin/tvx" shot "$@" -o "$work/never.bmp" 2>"$work/err"; then fail "$* succeeded"; fi
  [ "$(cat "$work/err")" = "$expected" ] || fail "$*: $(cat "$work/err")"
  [ ! -e "$work/never.bmp" ] || fail "$*: a file was written"
}
check_error "There is no window at -5, 3." --target control:-5,3
check_error "The area of 9 x 40 pixels is too small for the capture scale 1/10." \
  --target rect:0,0,9,40 --scale 1/10
check_error "The area of 1 x 1 pixels is too small for the capture scale 1/2." \
  --target rect:0,0,1,1 --scale 1/2 --smooth off
DISPLAY= check_error "No X display to capture: DISPLAY is not set"
# Pictures beyond the toolset's limit are refused before any pixel memory is taken.
for args in "--target rect:630,470,100000,100000" "--target mouse:65535x65535" \
  "--target rect:0,0,2000,2000 --scale 10"; do
  # shellcheck disable=SC2086
  check_error "Picture too large" $args
done
for args in "--scale 11" "--scale 1/0" "--scale 0" "--target rect:5,5,5,9" "--target window" \
  "--smooth maybe" "--target mouse:0x5" "--wait -1" "--target control:1"; do
  set +e
  # shellcheck disable=SC2086
  "$bin/tvx" shot $args -o "$work/never.bmp" 2>/dev/null
  status=$?
  set -e
  [ $status -eq 2 ] || fail "$args: status $status, a usage error expected"
done
# --- A full disk (a small tmpfs of our own, where mounting is allowed): the photo that was there
# stays whole, and the message names the file and the system's reason.
mkdir "$work/full"
if mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  shot --target rect:0,0,8,8 -o "$work/full/photo.bmp"
  cp "$work/full/photo.bmp" "$work/kept.bmp"
  set +e
  shot -o "$work/full/photo.bmp" 2>"$work/err"
  status=$?
  set -e
  kept_status=0
  cmp "$work/kept.bmp" "$work/full/photo.bmp" || kept_status=1
  names=$(ls -A "$work/full")
  umount -l "$work/full"
  [ $status -eq 1 ] || fail "a photo larger than the disk: status $status"
  [ "$(cat "$work/err")" = "Stream write error in file \"$work/full/photo.bmp\". No space left on device" ] ||
    fail "full disk: $(cat "$work/err")"
  [ $kept_status -eq 0 ] || fail "a full disk damaged the old photo"
  [ "$names" = photo.bmp ] || fail "left on the full disk: $names"
else
  echo "SKIP: full disk (cannot mount a tmpfs here)"
fi
echo "tvx shot: all checks passed"
