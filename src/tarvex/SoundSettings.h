#pragma once

namespace tvx {

class Prompts;

// Opens the desktop's sound settings: the first installed of the programs desktops ship for them
// (the PulseAudio volume control, GNOME's, KDE's, MATE's, Cinnamon's), started apart from this
// program with its arguments, never through a shell. When none is installed, says so through
// `prompts` and returns false.
bool OpenSoundSettings(Prompts& prompts);

} // namespace tvx
