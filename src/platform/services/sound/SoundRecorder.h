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
    // recording into it in the given PCM format, one of the standard ones (StandardWaveFormat)
    // exactly; the server converts the input to it. While recording, the header's lengths are
    // brought up to date about once a second, so a program killed meanwhile leaves a readable
    // wave of all but its last second at most. Throws an Error saying why when there is no
    // sound server, no input, the format is refused, the file cannot be created or a recording
    // runs already; no new file is left behind then. The file lasts from the start to the stop,
    // as the video recorded beside it does: time the input did not deliver sound for (an input
    // waking from idle sends its first samples late; the last fragment is still on its way at the
    // stop) is silence in it.
    virtual void start(const std::string& path, const TWaveFormat& format) = 0;
    // Stops recording and completes the file: its header then gives the exact length of the
    // sound. Nothing happens when no recording runs. Never throws: a file that could not be
    // completed is told by failure().
    virtual void stop() = 0;
    // True from start() until stop(), or until the recording ended by itself (see failure()).
    virtual bool recording() const = 0;
    // Sample frames (one sample of every channel) written to the file so far; after the stop,
    // those of the whole file.
    virtual std::int64_t framesWritten() const = 0;
    // Why the last recording ended before its stop or could not be completed: the disk refused
    // the samples (the file then holds, complete, what reached it), the sound server went away.
    // Empty while all is well; start() clears it.
    virtual std::string failure() const = 0;
};

} // namespace tvx
