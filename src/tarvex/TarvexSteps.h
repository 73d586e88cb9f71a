#pragma once

#include "core/text/StepTrace.h"

#include <cstdint>

namespace tvx {

// The capture program's step numbers, each named after the routine or handler that records it
// first thing, so that an unexpected-error report tells where the program was. Numbers that no
// routine records are not listed.

// Routines of the program's main unit, used by several windows.
enum class TarvexRoutineStep : std::int32_t {
    EnsureDirectory = 0,
    DateFileName = 1,
    DrawCursor = 2,
    AviSoundMerge = 3,
    ShortcutFromText = 4,
    PurgeOldFiles = 5,
    HintSeparator = 6,
    ScaleImage = 7,
};

// The camera window, TMainForm.
enum class MainFormStep : std::int32_t {
    FormCreate = 8,
    ShutButtonClick = 9,
    FormClose = 10,
    TimerTimer = 12,
    StartPhotoTiming = 13,
    TypeDesktopClick = 14,
    TypeRectangleClick = 15,
    TrayIconCycle = 16,
    CloseButtonClick = 17,
    MinimizeButtonClick = 18,
    TrayPopupPopup = 19,
    Exit1Click = 20,
    ShowHide1Click = 21,
    TrayIconMouseEnter = 22,
    TrayIconMouseExit = 23,
    HelpButtonClick = 24,
    ManagerButtonClick = 25,
    OptionsButtonClick = 26,
    CopyButtonClick = 27,
    SaveButtonClick = 28,
    VideoBtnClick = 29,
    VideoTimTimer = 30,
    TrayIconMouseDown = 31,
    SavingProgress = 32,
    FormKeyPress = 33,
    TrayIconDblClick = 34,
    TypeControlClick = 35,
    TypeMouseClick = 36,
    ZoomLblClick = 37,
    RectangleButtonClick = 38,
    ZoomLblMouseDown = 39,
    ZoomLblMouseUp = 40,
    StartVideoFile = 45,
    FormShow = 46,
    FormHide = 47,
    FrameTimTimer = 48,
    EncodeQueuedFrames = 49,
    ZoomInActExecute = 50,
    ZoomOutActExecute = 51,
};

// The target frame window, TCaptureRectForm.
enum class CaptureRectFormStep : std::int32_t {
    FormHide = 52,
    FormMouseDown = 53,
    FormMouseUp = 54,
    FormShow = 55,
    FormKeyPress = 58,
    FormClose = 59,
    FormCreate = 60,
    FormKeyDown = 62,
};

// The preview popup, TPopupForm.
enum class PopupFormStep : std::int32_t {
    CameraBtnMouseEnter = 63,
    SaveBtnMouseEnter = 64,
    CopyBtnMouseEnter = 65,
    ExitBtnMouseEnter = 66,
    CameraBtnMouseLeave = 67,
    SaveBtnMouseLeave = 68,
    CopyBtnMouseLeave = 69,
    ExitBtnMouseLeave = 70,
    CameraBtnClick = 71,
    ExitBtnClick = 72,
    ShowPreview = 73,
    PopupTimerTimer = 74,
    CancelPendingPreview = 75,
    MouseEnter = 76,
    MouseLeave = 77,
    HideTimerTimer = 78,
    SaveBtnClick = 79,
    CopyBtnClick = 80,
    FormShow = 81,
    FormHide = 82,
    FormCreate = 83,
};

// The options dialog, TOptionsForm.
enum class OptionsFormStep : std::int32_t {
    PhotoSoundClick = 84,
    AudioRecordClick = 85,
    VideoFrameRateClick = 86,
    VideoRateChange = 87,
    PhotoSoundBrowsClick = 88,
    FormShow = 89,
    FormCreate = 90,
    ProFlashRectClick = 91,
    OKClick = 92,
    VideoAVIWAVClick = 93,
    AudioAVIWAVClick = 94,
    AutoSavePhotoBrowsClick = 95,
    AutoSaveVideoBrowsClick = 96,
    AutoSaveAudioBrowsClick = 97,
    VideoCursorClick = 98,
    ShutShortKeyDown = 99,
};

// The GIF options dialog, TGifForm.
enum class GifFormStep : std::int32_t {
    FormCreate = 100,
    FormShow = 101,
    TraChClick = 102,
    TraColChange = 103,
};

// The balloon notices, TBalloonForm.
enum class BalloonFormStep : std::int32_t {
    ShowNotice = 104,
    CloseBtnClick = 106,
    FormCreate = 107,
    HideTimerTimer = 108,
};

// The help window, THelpForm.
enum class HelpFormStep : std::int32_t {
    CopyrightClick = 109,
    CommentsClick = 110,
    Label1Click = 111,
    PlayerMessage = 112,
    FormShow = 113,
    FormHide = 114,
};

// Records the step in the program's trace.
inline void RecordStep(TarvexRoutineStep step) {
    RecordStep(std::int32_t(step));
}
inline void RecordStep(MainFormStep step) {
    RecordStep(std::int32_t(step));
}
inline void RecordStep(CaptureRectFormStep step) {
    RecordStep(std::int32_t(step));
}
inline void RecordStep(PopupFormStep step) {
    RecordStep(std::int32_t(step));
}
inline void RecordStep(OptionsFormStep step) {
    RecordStep(std::int32_t(step));
}
inline void RecordStep(GifFormStep step) {
    RecordStep(std::int32_t(step));
}
inline void RecordStep(BalloonFormStep step) {
    RecordStep(std::int32_t(step));
}
inline void RecordStep(HelpFormStep step) {
    RecordStep(std::int32_t(step));
}

// The numbers with which the routines the programs share (in core) record themselves here; the
// program sets them at start with SetSharedRoutineSteps.
inline constexpr SharedRoutineSteps TarvexRoutineSteps{
    std::int32_t(TarvexRoutineStep::EnsureDirectory),
    std::int32_t(TarvexRoutineStep::DateFileName),
    std::int32_t(TarvexRoutineStep::ShortcutFromText),
    std::int32_t(TarvexRoutineStep::PurgeOldFiles),
    std::int32_t(TarvexRoutineStep::DrawCursor),
    std::int32_t(TarvexRoutineStep::ScaleImage),
};

} // namespace tvx
