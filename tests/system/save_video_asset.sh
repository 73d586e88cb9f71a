#!/usr/bin/env bash
# The checked-in saving animation has the header the files manager relies on, and is exactly what
# its generator draws today, so a change to the drawing cannot be forgotten in the asset.
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
asset=$root/assets/boa/save_video.boa
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

info=$("$bin/tvx" info "$asset")
expected="format: BOA
version: 1
width: 400
height: 84
interval: 100
title: Xolt Save Video
frames: 43"
[ "$info" = "$expected" ] || fail "saving animation: $info"

"$bin/../tools/make_save_video" "$work/save_video.boa"
cmp "$work/save_video.boa" "$asset" ||
  fail "assets/boa/save_video.boa is out of date: run build/tools/make_save_video on it"
echo "saving animation: all checks passed"
