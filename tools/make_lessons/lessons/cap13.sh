# "Auto Save Options": the Auto Save page of the options dialog.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
open_options
record_start "$OptionsAreaLeft" "$OptionsAreaTop"

say "The camera saves every photo, video and sound at once. The Auto Save page says where."
options_click auto-save
say "These three folders hold the photos, the videos and the sounds. Brows picks another folder."
glide_options 200 62
sleep 0.5
glide_options 200 94
sleep 0.5
glide_options 200 126
sleep 0.5
glide_options 342 94
say "Old files are deleted automatically after the time given on the last line."
glide_options 130 158
sleep 1
cancel_options
record_stop

pack_lesson "Auto Save Options

The camera saves every photo, video and sound as soon as it is taken. On the Auto Save page choose the folders for photos, videos and sounds (Brows picks a folder), and how old files may grow before they are deleted automatically."
