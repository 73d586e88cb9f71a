# "Hiding Camera": the camera goes to the notification area and comes back.
source "$(dirname "$0")/../lib.sh"
desktop
# The camera beside the notification area at the bottom right, both in the recorded area.
start_tarvex 250 70
record_start 234 58

say "The yellow button, or Control H, hides the camera in the notification area."
glide_to minimize
click
sleep "$Settle"
camera_shown && fail "the camera window is still shown"
say "It keeps working from there: a click on its icon takes a photo."
glide 628 388
sleep 1
say "Its menu brings the camera back."
click 3
sleep 1.5
# The menu's items: Take Photo, then Show.
keys Down Down Return
sleep "$Settle"
camera_shown || fail "the menu did not show the camera again"
record_stop

pack_lesson "Hiding Camera

Click the yellow button at the camera's top left, or press Ctrl+H, to hide the camera in the notification area. It still works from there: a click on its icon takes a photo, and the shutter shortcut key works in every program. Choose Show in the icon's menu, or double-click the icon, to show the camera again."
