#pragma once

#include "NullSoundRecorder.h"
#include "SoundSystem.h"

#include <string>

namespace tvx {

// Stands where no sound server can be reached: playing and recording throw an Error with the
// reason, and there is never anything to stop.
class NullSoundSystem : public SoundSystem, SoundPlayer {
public:
    explicit NullSoundSystem(std::string reason)
        : m_reason(reason), m_recorder(std::move(reason)) {}

    SoundPlayer& player() override { return *this; }
    SoundRecorder& recorder() override { return m_recorder; }
    bool connected() override { return false; }

    void play(const TWave& wave) override;
    void stop() override {}
    bool playing() override { return false; }
    std::optional<std::int64_t> audibleFrame() override { return std::nullopt; }

private:
    std::string m_reason;
    NullSoundRecorder m_recorder;
};

} // namespace tvx
