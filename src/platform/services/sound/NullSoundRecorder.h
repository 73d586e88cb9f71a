#pragma once

#include "SoundRecorder.h"

#include <string>

namespace tvx {

// Stands where no sound server can be reached: starting throws an Error with the reason, before
// any file is made, and there is never anything to stop.
class NullSoundRecorder : public SoundRecorder {
public:
    explicit NullSoundRecorder(std::string reason) : m_reason(std::move(reason)) {}

    void start(const std::string& path, const TWaveFormat& format) override;
    void stop() override {}
    bool recording() const override { return false; }
    std::int64_t framesWritten() const override { return 0; }
    std::string failure() const override { return {}; }

private:
    std::string m_reason;
};

} // namespace tvx
