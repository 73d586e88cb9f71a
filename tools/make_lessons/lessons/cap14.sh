# "Recording a Video": in video mode the shutter starts a recording, and stops it.
source "$(dirname "$0")/../lib.sh"
desktop
# The camera beside the notification area at the bottom right, both in the recorded area.
start_tarvex 250 70
record_start 234 58

say "To record a video, first turn the camera to video mode with the switch."
glide_to mode
click
sleep 1
say "Then click the shutter."
glide_to shutter
click
# A large target is recorded only after the user agrees.
warning=$(maybe_window 4 --pid "$tarvex" --name '^Tarvex v3$')
if [ -n "$warning" ]; then
  say "For a large target the camera asks first, as recording it may slow the computer down. Click Yes."
  window_origin "$warning"
  glide $((WX + 183)) $((WY + 102))
  click
  await_gone "the warning" --pid "$tarvex" --name '^Tarvex v3$'
fi
sleep 1
camera_shown && fail "the camera window is still shown while recording"
say "The camera hides and records. Its icon in the notification area shows that it is recording."
glide 628 388
sleep 1
say "To stop, click the icon and choose Stop Recording."
click
sleep 1.5
# While recording, the menu's first item is Stop Recording.
keys Down Return
for _ in $(seq 300); do camera_shown && break; sleep 0.1; done
camera_shown || fail "the camera did not come back after the recording"
say "The camera comes back and plays the new video on its display."
glide_to display
sleep 2
record_stop

pack_lesson "Recording a Video

Turn the camera to video mode with the switch on its right (or F2), then click the shutter. For a large target the camera asks first; click Yes. The camera hides and records its target; to stop, choose Stop Recording in the menu of its icon in the notification area, or press the shutter shortcut key. The camera then plays the new video on its display, and the video is saved at once."
