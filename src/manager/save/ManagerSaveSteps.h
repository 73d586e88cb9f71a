#pragma once

#include "core/text/StepTrace.h"

#include <cstdint>

namespace tvx {

// The files manager's step numbers of its Save command, for the error report.
enum class ManagerSaveStep : std::int32_t {
    MergeAudioIntoAvi = 1,
    SavePhoto = 27,
    SaveVideo = 28,
    SaveAudio = 29,
    SavingProgress = 31,
    SaveFormSetProgress = 63,
    SaveFormCancelClick = 64,
    SaveFormShow = 65,
    SaveFormHide = 66,
    SaveFormCreate = 67,
    GifFormCreate = 68,
    GifFormShow = 69,
    GifFormTraChClick = 70,
    GifFormTraColChange = 71,
    WavFormCreate = 74,
    WavFormShow = 75,
};

inline void RecordStep(ManagerSaveStep step) {
    RecordStep(std::int32_t(step));
}

} // namespace tvx
