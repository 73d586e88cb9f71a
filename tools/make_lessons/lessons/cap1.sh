# "Changing Camera Mode": the switch (or F2) turns the camera from photos to videos and back.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
record_start

say "The switch on the right side of the camera chooses between photo and video."
glide_to mode
say "Click it to turn the camera to video mode. Now the shutter starts and stops a recording."
click
sleep "$Settle"
say "Click it again, or press F2, to go back to photo mode."
click
sleep "$Settle"
camera_shown || fail "the camera window went away"
record_stop

pack_lesson "Changing Camera Mode

The switch on the right side of the camera chooses the camera mode. In photo mode the shutter takes a photo; in video mode it starts a recording and, clicked again, stops it. Click the switch or press F2 to change the mode."
