# "Changing Target Scale": the label in the dial's middle (or F3, F4) sets the capture scale.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
record_start

say "The number in the middle of the dial is the capture scale. One X keeps the target's size."
glide_to scale
say "Click it, or press F3, to make photos and videos larger: two times, then three times."
click
sleep 1
click
sleep "$Settle"
say "Press F4 to make them smaller again, down to a part of the target's size."
for _ in 1 2 3; do
  keys F4
  sleep 0.7
done
camera_shown || fail "the camera window went away"
record_stop

pack_lesson "Changing Target Scale

The label in the middle of the target dial shows the capture scale: 1 X keeps the target's size. Click the label or press F3 to enlarge the picture (2 X up to 10 X); press F4 to reduce it (down to 1/10). A smaller scale gives smaller files and smoother recordings of large targets."
