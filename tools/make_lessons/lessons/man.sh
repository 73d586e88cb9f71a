# "Files Manager Help": the files manager's window with the camera's photos in it.
source "$(dirname "$0")/../lib.sh"
[ -x "$bin/Manager" ] || { step "skipped: no $bin/Manager in this build"; exit 0; }
desktop
start_tarvex
# Two photos for the files manager to show, taken before the recording starts.
for _ in 1 2; do
  glide_to shutter
  click
  sleep "$Settle"
  camera_shown || fail "the camera did not come back after a photo"
done
xdotool windowactivate --sync "$camera" key ctrl+x
await_gone "the camera window" --pid "$tarvex" --name '^Tarvex3$'
cp "$bin/Manager" "$programs/"
"$programs/Manager" >"$work/manager.log" 2>&1 &
pids+=($!)
manager=$(await_window "the files manager" --pid "$!" --name '.')
# The whole window in the recorded area.
xdotool windowmove --sync "$manager" 0 20 windowsize --sync "$manager" 400 320
sleep "$Settle"
record_start

say "The files manager shows the photos, videos and sounds that the camera saved, newest first."
glide 120 150
sleep 1
say "The tool bar switches between the photos, the videos and the sounds."
glide 40 60
sleep 1
say "Select a file with a click, then view, save, copy or delete it, or drag it into another program."
glide 90 150
click
sleep "$Settle"
record_stop

pack_lesson "Files Manager

The files manager shows the photos, videos and sounds that the camera saved in its auto-save folders, newest first and grouped by day. The tool bar switches between photos, videos and sounds. Select files with a click (Ctrl and Shift add to the selection), then view, save in another format, copy or delete them, or drag them into other programs."
