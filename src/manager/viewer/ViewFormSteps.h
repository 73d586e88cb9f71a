#pragma once

#include "core/text/StepTrace.h"

#include <cstdint>

namespace tvx::manager {

// The viewer's step numbers in the files manager's trace.
enum class ViewFormStep : std::int32_t {
    FitToScreen = 46, // fitting the window to the picture or video
    OpenFile = 47,    // showing the selected file
    FormHide = 48,
    FormShow = 49,
    StockAudioPlayerLevel = 50,
    StockAudioPlayerDeactivate = 51,
    FormCreate = 52,
    FormDestroy = 53,
};

inline void RecordStep(ViewFormStep step) {
    tvx::RecordStep(std::int32_t(step));
}

} // namespace tvx::manager
