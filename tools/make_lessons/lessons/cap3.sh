# "Copy to Clipboard": the photo on the camera's display goes to the clipboard.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
# A photo to copy, taken before the recording starts.
glide_to shutter
click
sleep "$Settle"
camera_shown || fail "the camera did not come back after the photo"
record_start

say "To use the photo in another program, click the Copy button, or press Control C."
glide_to copy
click
sleep "$Settle"
xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q '^image/' ||
  fail "the clipboard holds no picture"
say "The photo is now on the clipboard. Paste it into any program that takes pictures."
glide_to display
record_stop

pack_lesson "Copy to Clipboard

Click the Copy button beside the Save button, or press Ctrl+C, to copy the photo that the camera shows to the clipboard. Then paste it into any program that takes pictures."
