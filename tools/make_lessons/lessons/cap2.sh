# "Save": the photo on the camera's display is written to a file.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
# A photo to save, taken before the recording starts.
glide_to shutter
click
sleep "$Settle"
camera_shown || fail "the camera did not come back after the photo"
record_start

say "The display shows the last photo. To keep it in a file, click the Save button, or press Control S."
glide_to save
click
dialog=$(maybe_window 5 --pid "$tarvex" --name 'Save')
if [ -n "$dialog" ]; then
  say "A save dialog asks for the file's name and format: bitmap, JPEG, GIF, R P S, TIFF or PNG."
  sleep 1
  xdotool type --delay 120 "notes"
  keys Return
  await_gone "the save dialog" --pid "$tarvex" --name 'Save'
  say "The photo is saved."
else
  sleep "$Settle"
fi
camera_shown || fail "the camera window went away"
record_stop

pack_lesson "Save

Click the Save button under the shutter, or press Ctrl+S, to save the photo that the camera shows. Choose the file's name and its format: Windows bitmap, JPEG, GIF, RPS, TIFF or PNG. In video mode the same button saves the last video."
