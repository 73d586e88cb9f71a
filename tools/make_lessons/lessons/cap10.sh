# "Photo Options": the Photo page of the options dialog.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
open_options
record_start "$OptionsAreaLeft" "$OptionsAreaTop"

say "The Photo page of the options dialog sets how photos are taken."
options_click photo
say "Draw Cursor on Image puts the mouse pointer into the photo. Smooth Contraction keeps reduced photos smooth."
glide_options 30 60
sleep 1.5
glide_options 30 84
say "The timer waits the given hundredths of a second before the photo is taken."
glide_options 115 110
say "Play Sound on Capture plays the sound file below with every photo."
glide_options 30 140
sleep 1
glide_options 200 166
sleep 1
cancel_options
record_stop

pack_lesson "Photo Options

On the Photo page: Draw Cursor on Image draws the mouse pointer into the photo; Smooth Contraction averages the pixels when a photo is reduced; Timer waits the given hundredths of a second before the photo is taken; Play Sound on Capture plays the Capture Sound File with every photo (Brows picks another file)."
