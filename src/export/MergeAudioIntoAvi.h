#pragma once

#include <string>

namespace tvx {

// Writes target as an AVI file with the first video stream of the AVI file video and the first
// stream of the wave file sound (PCM), both copied as they are; the video keeps its scale and
// rate. Every step is checked: a failure throws Error naming the file and the reason, and
// leaves no part of target behind (an old target stays as it was).
void MergeAudioIntoAvi(const std::string& video, const std::string& sound,
                       const std::string& target);

} // namespace tvx
