#pragma once

#include <QString>

#include <memory>

namespace tvx {

class SoundSystem;

// Plays the capture sound, a wave file, without waiting for it; a new photo's sound starts the
// sound again. A file that cannot be played (missing, not a wave file, a format the sound server
// refuses, no sound server) makes no sound at all, not even a default one, and no error.
class CaptureSound {
public:
    // Connects to the sound server now, so that the first photo's sound is not late.
    CaptureSound();
    ~CaptureSound();
    CaptureSound(const CaptureSound&) = delete;
    CaptureSound& operator=(const CaptureSound&) = delete;

    void play(const QString& fileName);

private:
    std::unique_ptr<SoundSystem> m_sound;
};

} // namespace tvx
