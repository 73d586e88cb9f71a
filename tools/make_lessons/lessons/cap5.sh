# "Changing Camera Target": the dial chooses what the camera captures.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
record_start

say "The dial chooses what the camera captures. Its top is the whole desktop."
glide_to desktop
click
say "Its left side is a rectangle of the screen."
glide_to rectangle
click
sleep 1
# Builds that frame the rectangle on the screen show it now.
if [ -n "$(other_window 1)" ]; then
  say "A frame shows the rectangle. Drag it to move it, or its edges to size it."
fi
say "Its bottom is the window under the pointer, and its right side an area around the mouse."
glide_to control
click
glide_to around-mouse
click
say "The keys F5 to F8 choose them too."
keys F5
sleep 1
camera_shown || fail "the camera window went away"
record_stop

pack_lesson "Changing Camera Target

The dial beside the display chooses what the camera captures: the whole desktop (top, F5), a rectangle of the screen (left, F6), the window under the pointer (bottom, F7) or an area around the mouse (right, F8). Click a part of the dial or press its key."
