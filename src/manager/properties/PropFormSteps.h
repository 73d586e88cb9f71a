#pragma once

#include "core/text/StepTrace.h"

#include <cstdint>

namespace tvx::manager {

// The properties window's step numbers in the files manager's trace.
enum class PropFormStep : std::int32_t {
    ShortSize = 60,
    GroupedSize = 61,
    FormShow = 62,
};

inline void RecordStep(PropFormStep step) {
    tvx::RecordStep(std::int32_t(step));
}

} // namespace tvx::manager
