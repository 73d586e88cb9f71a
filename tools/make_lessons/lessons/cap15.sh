# "Moving Camera": the camera window is dragged by its body.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex 10 10
record_start

say "The camera has no title bar. To move it, drag it by its body, anywhere but its buttons."
glide $((CameraX + 160)) $((CameraY + 16))
sleep 0.5
drag $((CameraX + 200)) $((CameraY + 76))
sleep 1
window_origin "$camera"
[ "$WX" -ge $((CameraX + 30)) ] && [ "$WY" -ge $((CameraY + 45)) ] ||
  fail "the camera did not move: it is at $WX,$WY"
say "Put it where it does not hide what you want to capture."
sleep 1
record_stop

pack_lesson "Moving Camera

The camera window has no title bar. To move it, press the mouse button on the camera's body (anywhere but a button or the dial), drag it to its new place and release the button."
