#!/usr/bin/env bash
# tvx shot -o writes the picture format its name's extension names, and a BMP file for any
# other name; the pixels are those of the BMP. Runs on the test desktop (DISPLAY).
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no DISPLAY"; exit 0; }

xsetroot -solid '#3a6b9c'
shot() { "$bin/tvx" shot --target rect:10,10,50,40 -o "$work/$1"; }
for name in a.bmp a.png a.tif a.tiff a.jpg a.jpeg a.gif a.rps a.xyz a; do shot "$name"; done
for pair in a.bmp:BMP3 a.png:PNG a.tif:TIFF a.tiff:TIFF a.jpg:JPEG a.jpeg:JPEG a.gif:GIF a.xyz:BMP3 a:BMP3; do
  name=${pair%%:*}
  [ "$(identify -format '%m %wx%h' "$work/$name")" = "${pair#*:} 40x30" ] ||
    fail "$name is $(identify -format '%m %wx%h' "$work/$name")"
done
[ "$("$bin/tvx" info "$work/a.rps" | head -n1)" = "format: RPS" ] || fail "a.rps is no RPS file"
for name in a.png a.tif a.gif; do
  [ "$(compare -metric AE "$work/a.bmp" "$work/$name" null: 2>&1)" = 0 ] || fail "$name pixels"
done
echo "tvx shot formats: all checks passed"
