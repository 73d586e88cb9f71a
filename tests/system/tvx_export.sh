#!/usr/bin/env bash
# tvx export writes every photo, video and sound format, checked by readers that share no code
# with it: ImageMagick for the pictures and GIF frames, libtiff's tiffinfo for the TIFF tags,
# FFmpeg's ffprobe and decoder for the AVI files, SoX for the sound, Python for raw fields.
set -euo pipefail
bin=$1
work=$(mktemp -d)
cleanup() {
  umount -l "$work/full" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
tvx() { "$bin/tvx" "$@"; }
same() { # two pictures of one size with every pixel equal
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || fail "$3: $differ pixels differ"
}
# A command that must fail with status 1 and exactly this message, leaving no file out.
fails_with() {
  local expected=$1 out=$2
  shift 2
  if tvx "$@" 2>"$work/err"; then fail "$* succeeded"; fi
  [ "$(cat "$work/err")" = "$expected" ] || fail "$*: $(cat "$work/err")"
  [ ! -e "$out" ] || fail "$*: $out was written"
}
usage_error() {
  set +e
  tvx "$@" 2>/dev/null
  local status=$?
  set -e
  [ $status -eq 2 ] || fail "$*: status $status, a usage error expected"
}

# --- Pictures: a 24-bit BMP of 37 x 23 whose pixels all differ from their neighbours, and one
# with a few colours (kept exactly by GIF).
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
def ppm(name, w, h, pixel):
    with open(f'{work}/{name}', 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (w, h))
        f.write(bytes(v for y in range(h) for x in range(w) for v in pixel(x, y)))
ppm('rich.ppm', 37, 23, lambda x, y: ((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x ^ y) * 13 & 255))
ppm('few.ppm', 37, 23, lambda x, y: [(200, 30, 30), (20, 90, 200), (250, 250, 250)][(x // 4 + y // 3) % 3])
PY
convert "$work/rich.ppm" -type truecolor BMP3:"$work/rich.bmp"
convert "$work/few.ppm" -type truecolor BMP3:"$work/few.bmp"
[ "$(identify -format '%m %z' "$work/rich.bmp")" = "BMP3 8" ] || fail "input is not a 24-bit BMP"

# Lossless formats keep every pixel.
for format in bmp png tiff rps; do
  tvx export "$work/rich.bmp" "$work/out" --format "$format"
done
same "$work/out.bmp" "$work/rich.ppm" "BMP"
same "$work/out.png" "$work/rich.ppm" "PNG"
same "$work/out.tif" "$work/rich.ppm" "TIFF"
convert "$work/rich.ppm" -depth 8 bgr:"$work/rich.raw"
tvx decode "$work/out.rps" -o "$work/rps.raw"
cmp "$work/rich.raw" "$work/rps.raw" || fail "RPS pixels"

# TIFF: baseline, uncompressed, one strip from the top, 8-8-8 RGB, 87.7 dpi, a Software tag.
info=$(tiffinfo "$work/out.tif")
for line in "Image Width: 37 Image Length: 23" "Resolution: 87.7, 87.7 pixels/inch" \
  "Bits/Sample: 8" "Compression Scheme: None" "Photometric Interpretation: RGB color" \
  "Orientation: row 0 top, col 0 lhs" "Samples/Pixel: 3" "Rows/Strip: 23" \
  "Planar Configuration: single image plane" "Software: Tarvex 3.0"; do
  grep -qF "$line" <<<"$info" || fail "TIFF lacks \"$line\": $info"
done
[ "$(head -c 4 "$work/out.tif" | od -An -tx1 | tr -d ' ')" = 49492a00 ] || fail "TIFF is not II"
python3 - "$work/out.tif" <<'PY' || fail "TIFF resolution is not the fraction 877/10"
import struct, sys
d = open(sys.argv[1], 'rb').read()
ifd = struct.unpack('<I', d[4:8])[0]
for i in range(struct.unpack('<H', d[ifd:ifd + 2])[0]):
    tag, typ, n, value = struct.unpack('<HHII', d[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
    if tag in (282, 283):
        assert struct.unpack('<II', d[value:value + 8]) == (877, 10)
PY

# JPEG: quality 90, baseline, colour.
tvx export "$work/rich.bmp" "$work/out.jpg"
[ "$(identify -format '%m %Q %[interlace] %[colorspace] %wx%h' "$work/out.jpg")" = \
  "JPEG 90 None sRGB 37x23" ] || fail "JPEG: $(identify -format '%m %Q %[interlace] %[colorspace]' "$work/out.jpg")"

# GIF: one image of at most 256 colours; a few colours stay exact.
tvx export "$work/rich.bmp" "$work/rich.gif"
[ "$(identify "$work/rich.gif" | wc -l)" = 1 ] || fail "a still GIF has one image"
[ "$(identify -format '%k' "$work/rich.gif")" -le 256 ] || fail "GIF colours"
tvx export "$work/few.bmp" "$work/few.gif"
same "$work/few.gif" "$work/few.ppm" "GIF of three colours"

# The format decides, not the name: a GIF written to a.jpg is a GIF; a name without an
# extension gets the format's.
tvx export "$work/few.bmp" "$work/a.jpg" --format gif
[ "$(identify -format '%m' "$work/a.jpg")" = GIF ] || fail "--format gif to a.jpg"
tvx export "$work/few.bmp" "$work/noext" --format jpeg
[ -f "$work/noext.jpg" ] || fail "no .jpg appended"

# A 32-bit BMP with a longer header reads too; an 8-bit one is refused by name.
convert "$work/few.ppm" -alpha on -define bmp:format=bmp4 "$work/alpha.bmp"
tvx export "$work/alpha.bmp" "$work/alpha.png"
same "$work/alpha.png" "$work/few.ppm" "32-bit BMP input"
convert "$work/rich.ppm" -colors 200 -type palette BMP3:"$work/palette.bmp"
fails_with "Only uncompressed bitmaps of 24 or 32 bits per pixel can be read; this one has 8 bits per pixel" \
  "$work/p.png" export "$work/palette.bmp" "$work/p.png"

# --- Videos: 48 x 36 frames of a still desktop with a block moving over it; frame 3 repeats
# frame 2, so nothing changes there.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
w, h = 48, 36
def frame(k):
    px = []
    for y in range(h):
        for x in range(w):
            if 10 + 3 * min(k, 2) + (k == 4) * 9 <= x < 16 + 3 * min(k, 2) + (k == 4) * 9 and 8 <= y < 14:
                px += (30, 40, 200)  # BGR
            else:
                px += [(240, 240, 240), (120, 90, 60), (20, 20, 20)][(x // 5 + y // 4) % 3]
    return bytes(px)
with open(f'{work}/v.raw', 'wb') as f:
    for k in range(5):
        f.write(frame(k))
PY
tvx encode --size 48x36 --interval 100 -i "$work/v.raw" "$work/v.boa"
tvx encode --size 48x36 --interval 55 -i "$work/v.raw" "$work/v55.boa"

# AVI, Cinepak by default: the code CVID, scale 100 and rate 1000, one key frame a frame.
tvx export "$work/v.boa" "$work/v.avi"
probe=$(ffprobe -v error -select_streams v -count_frames -show_entries \
  stream=codec_name,codec_tag_string,width,height,r_frame_rate,time_base,nb_read_frames \
  -of default=noprint_wrappers=1 "$work/v.avi")
[ "$probe" = "codec_name=cinepak
codec_tag_string=CVID
width=48
height=36
r_frame_rate=10/1
time_base=1/10
nb_read_frames=5" ] || fail "AVI: $probe"
keys=$(ffprobe -v error -select_streams v -show_entries packet=flags -of csv=p=0 "$work/v.avi" | sort | uniq -c)
[ "$(echo $keys)" = "5 K_" ] || fail "not every frame a key frame: $keys"
strh() { # the first video stream header's handler, scale and rate
  python3 - "$1" <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
i = d.find(b'strh')
assert d[i + 8:i + 12] == b'vids'
print(d[i + 12:i + 16].decode(), *struct.unpack('<II', d[i + 28:i + 36]))
PY
}
[ "$(strh "$work/v.avi")" = "CVID 100 1000" ] || fail "stream header: $(strh "$work/v.avi")"
tvx export "$work/v55.boa" "$work/v55.avi"
[ "$(strh "$work/v55.avi")" = "CVID 55 1000" ] || fail "55 ms: $(strh "$work/v55.avi")"

# Lossless codecs give back every pixel of every frame; odd sizes too.
for codec in zmbv rawvideo; do
  tvx export "$work/v.boa" "$work/$codec.avi" --codec "$codec"
  ffmpeg -v error -i "$work/$codec.avi" -f rawvideo -pix_fmt bgr24 - | cmp - "$work/v.raw" ||
    fail "$codec frames changed"
done
head -c $((47 * 35 * 3 * 2)) /dev/urandom >"$work/odd.raw"
tvx encode --size 47x35 -i "$work/odd.raw" "$work/odd.boa"
tvx export "$work/odd.boa" "$work/odd.avi" --codec rawvideo
ffmpeg -v error -i "$work/odd.avi" -f rawvideo -pix_fmt bgr24 - | cmp - "$work/odd.raw" ||
  fail "uncompressed rows of an odd width"
for codec in mjpeg mpeg4 libx264 cinepak; do
  tvx export "$work/odd.boa" "$work/odd-$codec.avi" --codec "$codec"
  [ "$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$work/odd-$codec.avi")" = 2 ] ||
    fail "$codec: frames of 47 x 35"
done
tvx export --list-codecs >"$work/codecs"
[ "$(head -n1 "$work/codecs")" = "$(printf 'cinepak\tCVID\tCinepak')" ] || fail "codecs: $(head -n1 "$work/codecs")"
[ "$(cut -f1 "$work/codecs" | head -n6 | tr '\n' ' ')" = "cinepak zmbv mjpeg mpeg4 libx264 rawvideo " ] ||
  fail "codec order: $(cut -f1 "$work/codecs" | head -n6 | tr '\n' ' ')"

# Sound merged by stream copy: the video as it was, the PCM sound beside it.
sox -n -r 44100 -c 2 -b 16 "$work/s.wav" synth 0.5 sine 440 vol 0.5
tvx export "$work/v.boa" "$work/m.avi" --sound "$work/s.wav"
streams=$(ffprobe -v error -show_entries stream=codec_type,codec_name,codec_tag_string,sample_rate,channels \
  -of csv=p=0 "$work/m.avi")
[ "$streams" = "cinepak,video,CVID
pcm_s16le,audio,[1][0][0][0],44100,2" ] || fail "merged streams: $streams"
[ "$(strh "$work/m.avi")" = "CVID 100 1000" ] || fail "merge changed the video header"
ffmpeg -v error -i "$work/m.avi" -map 0:a -f s16le - | cmp - <(sox "$work/s.wav" -t s16 -) ||
  fail "the merged sound differs"
tvx export "$work/v.boa" "$work/m8.avi" --sound "$work/s.wav" --wave-format 1
[ "$(ffprobe -v error -select_streams a -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$work/m8.avi")" = \
  "pcm_u8,8000,1" ] || fail "sound converted to format 1"
ls "$work" | grep -q tmp && fail "temporary files left: $(ls "$work" | grep tmp)"

# Failures say what failed, write nothing and keep the file they were to replace.
echo "old" >"$work/keep.avi"
if tvx export "$work/v.boa" "$work/keep.avi" --codec nosuch 2>"$work/err"; then fail "unknown codec"; fi
[ "$(cat "$work/err")" = 'This system has no video encoder "nosuch"' ] || fail "codec: $(cat "$work/err")"
[ "$(cat "$work/keep.avi")" = old ] || fail "a failed export replaced the file"
if tvx export "$work/v.boa" "$work/keep.avi" --sound "$work/none.wav" 2>"$work/err"; then fail "no sound"; fi
grep -q "^Cannot read the sound \"$work/none.wav\": No such file or directory" "$work/err" ||
  fail "missing sound: $(cat "$work/err")"
[ "$(cat "$work/keep.avi")" = old ] || fail "a failed merge replaced the file"
fails_with "Cannot write file \"$work/no/v.avi\". No such file or directory" "$work/no/v.avi" \
  export "$work/v.boa" "$work/no/v.avi"
grep -q 'h261.*cannot compress frames of 48 x 36' <(tvx export "$work/v.boa" "$work/h.avi" --codec h261 2>&1) ||
  fail "H.261 at 48 x 36 is not refused clearly"
[ -z "$(ls "$work" | grep -E 'tmp|^h\.avi$')" ] || fail "left behind: $(ls "$work")"

# Animated GIF: five frames, each delay the interval / 10, looping for ever; drawn one over the
# other they are the video's frames exactly.
tvx export "$work/v.boa" "$work/v.gif"
[ "$(identify -format '%T ' "$work/v.gif")" = "10 10 10 10 10 " ] || fail "delays: $(identify -format '%T ' "$work/v.gif")"
tvx export "$work/v55.boa" "$work/v55.gif"
[ "$(identify -format '%T ' "$work/v55.gif")" = "5 5 5 5 5 " ] || fail "55 ms: $(identify -format '%T ' "$work/v55.gif")"
python3 - "$work/v.gif" <<'PY' || fail "GIF loop extension"
import sys
d = open(sys.argv[1], 'rb').read()
assert d[:6] == b'GIF89a'
assert d.count(b'NETSCAPE2.0') == 1 and b'NETSCAPE2.0\x03\x01\x00\x00\x00' in d
PY
convert "$work/v.gif" -coalesce "$work/shown-%d.ppm"
for k in 0 1 2 3 4; do
  convert -size 48x36 -depth 8 "bgr:$work/v.raw[$k]" "$work/frame-$k.ppm" 2>/dev/null ||
    python3 -c "
import sys
d = open('$work/v.raw', 'rb').read()[$k * 48 * 36 * 3:($k + 1) * 48 * 36 * 3]
sys.stdout.buffer.write(b'P6\n48 36\n255\n' + bytes(d[i + 2 - 2 * (i % 3)] for i in range(len(d))))" >"$work/frame-$k.ppm"
  same "$work/shown-$k.ppm" "$work/frame-$k.ppm" "GIF frame $k as shown"
done

# With a transparent colour, a frame after the first holds only the changed pixels: within its
# rectangle exactly the unchanged pixels are transparent; a still frame is wholly transparent.
tvx export "$work/v.boa" "$work/t.gif" --transparent Fuchsia
convert "$work/t.gif" -coalesce "$work/tshown-%d.ppm"
same "$work/tshown-4.ppm" "$work/frame-4.ppm" "transparent GIF as shown"
for k in 1 2 3 4; do
  geometry=$(identify -format '%w %h %X %Y' "$work/t.gif[$k]")
  convert "$work/t.gif[$k]" +repage -depth 8 txt:- >"$work/t-$k.txt"
  python3 - "$work/v.raw" "$k" "$geometry" "$work/t-$k.txt" <<'PY' || fail "transparency of frame $k"
import re, sys
raw, k, (w, h, left, top), txt = open(sys.argv[1], 'rb').read(), int(sys.argv[2]), \
    [int(v) for v in sys.argv[3].replace('+', '').split()], sys.argv[4]
size = 48 * 36 * 3
def px(frame, x, y):
    i = frame * size + (y * 48 + x) * 3
    return raw[i:i + 3]
seen = 0
for line in open(txt):
    m = re.match(r'(\d+),(\d+): \((\d+),(\d+),(\d+),(\d+)\)', line)
    if not m:
        continue
    seen += 1
    x, y, alpha = int(m[1]) + left, int(m[2]) + top, int(m[6])
    unchanged = px(k, x, y) == px(k - 1, x, y)
    assert (alpha == 0) == unchanged, (k, x, y, alpha, unchanged)
assert seen == w * h, (seen, w, h)
PY
done
[ "$(identify -format '%w %h' "$work/t.gif[3]")" = "1 1" ] || fail "the still frame is not one pixel"

# JPEG frames: the name's extension dropped, eight digits from 0.
tvx export "$work/v.boa" "$work/clip.jpg"
[ "$(cd "$work" && ls clip*)" = "clip00000000.jpg
clip00000001.jpg
clip00000002.jpg
clip00000003.jpg
clip00000004.jpg" ] || fail "frames: $(cd "$work" && ls clip*)"
[ "$(identify -format '%m %Q %wx%h' "$work/clip00000004.jpg")" = "JPEG 90 48x36" ] || fail "frame JPEG"
tvx export "$work/v.boa" "$work/seq" --format jpeg-frames
[ -f "$work/seq00000004.jpg" ] || fail "--format jpeg-frames"

# A BOA copy is the file itself.
tvx export "$work/v.boa" "$work/copy.boa"
cmp "$work/v.boa" "$work/copy.boa" || fail "BOA copy"

# --- Sound: as it is, byte for byte, or converted.
sox -n -r 48000 -c 2 -b 16 "$work/s48.wav" synth 0.25 sine 440 vol 0.5
tvx export "$work/s48.wav" "$work/same.wav"
cmp "$work/s48.wav" "$work/same.wav" || fail "wav copy"
tvx export "$work/s48.wav" "$work/small" --wave-format 1
[ "$(soxi -c "$work/small.wav")/$(soxi -r "$work/small.wav")/$(soxi -b "$work/small.wav")" = 1/8000/8 ] ||
  fail "wave format 1: $(soxi "$work/small.wav")"

# --- Wrong command lines.
usage_error export "$work/v.boa"
usage_error export "$work/a.txt" "$work/b.png"
usage_error export "$work/rich.bmp" "$work/b.xyz"
usage_error export "$work/rich.bmp" "$work/b.png" --format avi
usage_error export "$work/v.boa" "$work/b.avi" --transparent Red
usage_error export "$work/v.boa" "$work/b.gif" --transparent Mauve
usage_error export "$work/v.boa" "$work/b.gif" --sound "$work/s.wav"
usage_error export "$work/s48.wav" "$work/b.wav" --wave-format 21
usage_error export "$work/rich.bmp" "$work/b.png" --wave-format 2

# --- A full disk (a small tmpfs of our own, where mounting is allowed): the file that was
# there stays whole, no temporary file stays, and the message names the file and the reason.
mkdir "$work/full"
if mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  tvx export "$work/few.bmp" "$work/full/p.png"
  cp "$work/full/p.png" "$work/kept.png"
  convert -size 400x300 xc: +noise Random -type truecolor BMP3:"$work/noise.bmp"
  status=0
  tvx export "$work/noise.bmp" "$work/full/p.png" 2>"$work/err" || status=$?
  avi_status=0
  tvx export "$work/v.boa" "$work/full/v.avi" --codec rawvideo 2>/dev/null || avi_status=$?
  kept=0
  cmp -s "$work/kept.png" "$work/full/p.png" || kept=1
  names=$(ls -A "$work/full")
  umount -l "$work/full"
  [ $status -eq 1 ] || fail "a picture larger than the disk: status $status"
  [ "$(cat "$work/err")" = "Stream write error in file \"$work/full/p.png\". No space left on device" ] ||
    fail "full disk: $(cat "$work/err")"
  [ $kept -eq 0 ] || fail "a full disk damaged the old picture"
  [ "$names" = "p.png" ] || [ "$names" = "p.png
v.avi" ] || fail "left on the full disk: $names"
else
  echo "SKIP: full disk (cannot mount a tmpfs here)"
fi
echo "tvx export: all checks passed"
