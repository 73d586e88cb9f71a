/*
 * Chooses the back-end: a PulseAudio connection when one can be made, otherwise the null system.
 */
#include "SoundSystem.h"

#include "NullSoundSystem.h"
#include "platform/services/sound/pulse/PulseSoundSystem.h"

#include "core/Error.h"

namespace tvx {

std::unique_ptr<SoundSystem> SoundSystem::open(const std::string& clientName,
                                               std::chrono::milliseconds limit) {
    try {
        return std::make_unique<pulse::PulseSoundSystem>(clientName, limit);
    } catch (const Error& e) {
        // Only an Error is caught; its text is the reason each later play or recording gives.
        return std::make_unique<NullSoundSystem>(e.what());
    }
}

} // namespace tvx
