#pragma once

#include "SoundPlayer.h"
#include "SoundRecorder.h"

#include <chrono>
#include <memory>
#include <string>

namespace tvx {

// One connection to the machine's sound server, handing out what plays and what records sound
// through it. Its objects may be used from one thread; the sound itself moves on a thread
// of the connection's own, so no call waits for a sound to be played.
class SoundSystem {
public:
    // Long enough for a busy local server to answer, short enough not to stall a window.
    static constexpr std::chrono::milliseconds DefaultConnectLimit{1000};

    virtual ~SoundSystem() = default;

    virtual SoundPlayer& player() = 0;
    virtual SoundRecorder& recorder() = 0;
    // False once the server has gone away (or there never was one): open a new system then.
    virtual bool connected() = 0;

    // The PulseAudio back-end (PipeWire's PulseAudio server too) when the server named by
    // $PULSE_SERVER, or the user's own, answers within the limit; otherwise a back-end whose
    // every play and recording throws an Error saying why there is no sound. Never starts a server.
    // The client name is what sound mixers show for this program's streams.
    static std::unique_ptr<SoundSystem> open(const std::string& clientName,
                                             std::chrono::milliseconds limit = DefaultConnectLimit);
};

} // namespace tvx
