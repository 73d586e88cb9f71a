# "Files Manager": the camera's Files Manager button starts the files manager.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
record_start

say "Every photo, video and sound that the camera takes is saved at once."
glide_to display
say "The button with the four squares, or Control M, opens the files manager, which shows them all."
glide_to manager
click
# The files manager is a program of its own beside the camera's; builds without it show nothing.
manager=
[ -x "$programs/Manager" ] && manager=$(await_window "the files manager" --classname '^Manager$')
if [ -n "$manager" ]; then
  say "There you can view, save, copy and delete the files, or drag them into other programs."
  sleep 1
fi
sleep "$Settle"
record_stop

pack_lesson "Files Manager

Every photo, video and sound that the camera takes is saved at once in its auto-save folders. Click the Files Manager button (the four squares) or press Ctrl+M to open the files manager, which shows them: view, save in another format, copy, delete or drag them into other programs."
