#pragma once

#include "core/text/StepTrace.h"

#include <cstdint>

namespace tvx::manager {

// The files manager's step numbers, each named after the routine or handler that records it
// first thing, so that an unexpected-error report tells where the program was. The viewer, the
// properties and the saving windows keep their numbers with them.
enum class ManagerStep : std::int32_t {
    EnsureDirectory = 0,
    AviSoundMerge = 1,
    PurgeOldFiles = 2,
    RebuildTiles = 3,
    TileMouseDown = 4,
    TileMouseMove = 5,
    TileMouseUp = 6,
    TileDblClick = 7,
    FormCreate = 8,
    FormDestroy = 9,
    FilesBoxMouseWheelDown = 10,
    FilesBoxMouseWheelUp = 11,
    FilesBoxMouseDown = 12,
    FilesBoxMouseUp = 13,
    FilesBoxMouseMove = 14,
    FilesBoxClick = 15,
    FilesBoxResize = 16,
    PhotoActExecute = 17,
    VideoActExecute = 18,
    AudioActExecute = 19,
    CopyActExecute = 20,
    DelActExecute = 21,
    ViewActExecute = 22,
    OpsActExecute = 23,
    FormCloseQuery = 24,
    SelAllActExecute = 25,
    PropActExecute = 26,
    SaveActExecute = 30,
    AboutActExecute = 32,
    BrowseActExecute = 33,
    BeginFilesActExecute = 34,
    EndFilesActExecute = 35,
    BeginFilesWSActExecute = 36,
    EndFilesWSActExecute = 37,
    BeginFilesWCActExecute = 38,
    EndFilesWCActExecute = 39,
    UpdateSelectionHint = 40,
    FormClose = 41,
    HelpActExecute = 42,
    PlayerMessage = 43,
    OptionsFormShow = 54,
    OptionsFormCreate = 55,
    OptionsOKClick = 56,
    AutoSavePhotoBrowsClick = 57,
    AutoSaveVideoBrowsClick = 58,
    AutoSaveAudioBrowsClick = 59,
    AboutCopyrightClick = 72,
    AboutCommentsClick = 73,
};

inline void RecordStep(ManagerStep step) {
    tvx::RecordStep(std::int32_t(step));
}

// The numbers with which the routines the programs share (in core) record themselves here.
inline constexpr SharedRoutineSteps ManagerRoutineSteps{
    std::int32_t(ManagerStep::EnsureDirectory), std::nullopt, std::nullopt,
    std::int32_t(ManagerStep::PurgeOldFiles),   std::nullopt, std::nullopt,
};

} // namespace tvx::manager
