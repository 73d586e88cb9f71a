# "Video Options": the Video page of the options dialog.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
open_options
record_start "$OptionsAreaLeft" "$OptionsAreaTop"

say "The Video page of the options dialog sets how videos are recorded."
options_click video
say "The first two boxes draw the mouse pointer into the frames, and mark when a mouse key is down."
glide_options 30 60
sleep 1
glide_options 30 84
say "Smooth Contraction keeps reduced frames smooth. Include Audio puts the sound into the video file."
glide_options 30 108
sleep 1
glide_options 30 132
say "Process frames while recording writes the video during the recording, instead of after it."
glide_options 30 156
say "The frame rate is the time between two frames, in hundredths of a second."
glide_options 115 182
sleep 1.5
cancel_options
record_stop

pack_lesson "Video Options

On the Video page: Draw Cursor on Frames draws the mouse pointer into the video, inverted while a mouse key is down when the second box is checked; Smooth Contraction averages the pixels when frames are reduced; Include Audio to AVI files merges the sound into saved videos; Process frames while recording writes the video while recording instead of after the stop; Frame Rate is the time between two frames in hundredths of a second."
