#pragma once

#include "core/formats/WaveFormat.h"

#include <cstdint>
#include <string>

namespace tvx {

// Records the default sound input into a wave file of ours while a video is being recorded. The
// sound moves on the connection's own thread; start and stop are the only calls that touch it.
class SoundRecorder {
public:
    virtual ~SoundRecorder() = default;

    // Creates the wave file at path (a new file: an existing one is never replaced) and starts
    // recording into it in the given PCM format. Throws an Error saying why when there is no
    // sound server, no input, or the format is refused; no file is left behind then.
    virtual void start(const std::string& path, const TWaveFormat& format) = 0;
    // Stops recording and completes the file: its header then gives the exact length of the
    // sound. Nothing happens when no recording runs.
    virtual void stop() = 0;
    virtual bool recording() const = 0;
    // Sample frames (one sample of every channel) written to the file so far.
    virtual std::int64_t framesWritten() const = 0;
};

} // namespace tvx
