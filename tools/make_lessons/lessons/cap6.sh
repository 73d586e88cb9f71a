# "Options Dialog Box": the Options button opens the dialog with its five pages.
source "$(dirname "$0")/../lib.sh"
desktop
start_tarvex
record_start "$OptionsAreaLeft" "$OptionsAreaTop"

say "The button with the gear, or Control O, opens the options dialog."
open_options
say "Its pages set up the program, photos, videos, sound and auto saving."
for page in photo video audio auto-save; do
  options_click "$page"
done
say "OK keeps your changes. Cancel changes nothing."
glide_options $(options_point ok)
cancel_options
record_stop

pack_lesson "Options Dialog Box

Click the Options button (the gear) or press Ctrl+O to open the options dialog. Its pages are Program, Photo, Video, Audio and Auto Save. OK stores your changes; Cancel closes the dialog without changing anything."
