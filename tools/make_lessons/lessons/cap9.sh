# "Program Options": the Program page of the options dialog.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
open_options
record_start "$OptionsAreaLeft" "$OptionsAreaTop"

say "The Program page of the options dialog sets how the camera starts and behaves."
options_click program
say "Load on Startup starts the camera when you log in. Start Minimized keeps it in the notification area."
glide_options 30 60
sleep 1.5
glide_options 30 84
say "Flash Capture Rectangle makes the frame of a rectangle target flash. Hide Delay is the wait between hiding the camera and capturing."
glide_options 30 108
sleep 2
glide_options 150 158
say "The last box holds the shutter's shortcut key, which works in every program."
glide_options 260 190
sleep 1
cancel_options
record_stop

pack_lesson "Program Options

On the Program page: Load on Startup starts the camera when you log in; Start Minimized starts it in the notification area; Flash Capture Rectangle makes the frame around a rectangle target flash; Hide Delay is the wait, in hundredths of a second, between hiding the camera and capturing; the Shutter Button Shortcut Key takes a photo or starts and stops a recording from any program."
