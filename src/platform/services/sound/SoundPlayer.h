#pragma once

#include <cstdint>
#include <optional>

namespace tvx {

class TWave;

// Plays whole sounds without waiting for them, one at a time, as the capture sound and the
// tutorial lessons want: a new sound stops the one still playing and starts from its beginning.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts playing the wave's sound (the player keeps its own copy) and returns at once,
    // stopping any sound still playing. Throws an Error saying why when the sound cannot be
    // played: a format other than PCM of 8, 16, 24 or 32 bits or 32-bit float, or no sound
    // server to play it on.
    virtual void play(const TWave& wave) = 0;
    // Ends the sound now; nothing happens when none is playing.
    virtual void stop() = 0;
    // True from play() until the sound's last sample has been played, or it was stopped.
    virtual bool playing() = 0;
    // The sample frame (one sample of every channel) of the playing sound that is being heard
    // now, counted from the sound's first: the sound server's own playback clock, which knows
    // what its buffers and the output still hold back. Nothing while no sound plays, or before
    // the server has told its clock.
    virtual std::optional<std::int64_t> audibleFrame() = 0;
};

} // namespace tvx
