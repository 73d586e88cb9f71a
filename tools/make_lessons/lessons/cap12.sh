# "Audio Options": the Audio page of the options dialog.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
open_options
record_start "$OptionsAreaLeft" "$OptionsAreaTop"

say "The Audio page of the options dialog sets the sound of videos."
options_click audio
say "Record Audio records sound together with every video."
glide_options 30 60
sleep 1
say "Include Audio puts that sound into the saved video file."
glide_options 30 84
sleep 1
say "The recording format sets the sound's quality: its rate, its bits and its channels."
glide_options 250 106
sleep 1
cancel_options
record_stop

pack_lesson "Audio Options

On the Audio page: Record Audio records sound with every video; Include Audio to AVI files merges it into saved videos; Recording Format chooses the sound's rate, bits and channels. The link below opens the system's sound settings."
