# "Capturing a Photo": the shutter takes a picture of the target, which the camera then shows.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
record_start

say "To capture a photo, click the shutter button on top of the camera."
glide_to shutter
sleep 0.3
click
sleep "$Settle"
camera_shown || fail "the camera did not come back after the photo"
say "The camera takes a picture of its target, here the whole desktop, and shows it on its display."
glide_to display
record_stop

pack_lesson "Capturing a Photo

Click the shutter button on top of the camera. The camera takes a picture of its target (the whole desktop unless you chose another target) and shows the photo on its display. From there you can save it or copy it to the clipboard."
