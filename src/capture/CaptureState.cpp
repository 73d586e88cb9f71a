/*
 * Builds the capture target and the photo and recording jobs from the settings and the current
 * mode, type and scale, decides what a shutter press does, and computes the scaled pixel count
 * that the large-area question compares. Every function here only reads the state.
 */
#include "capture/CaptureState.h"

#include "core/image/ScaleImage.h"

namespace tvx {

CaptureTarget CaptureState::target() const {
    return {CaptureType, Settings.CaptureRect, Settings.CapturePoint, Settings.CaptureSize};
}

PhotoJob CaptureState::photoJob(std::uint32_t timerInterval) const {
    PhotoJob job;
    job.options.target = target();
    job.options.CaptureScale = CaptureScale;
    job.options.smoothing = Settings.SmoothContractI ? Smoothing::On : Smoothing::Off;
    job.options.cursor = Settings.DrawCursorPhoto ? CursorDrawing::Normal : CursorDrawing::None;
    job.clickNotify = Settings.ClickNotify;
    // The subtraction is done only when HideDelay is larger, so the unsigned result never wraps:
    // HideDelay 500 and interval 200 give 300 ms, interval 600 gives 0.
    job.waitMs = timerInterval < Settings.HideDelay ? Settings.HideDelay - timerInterval : 0;
    job.directory = Settings.AutoSave.PhotoPath;
    return job;
}

RecordingJob CaptureState::recordingJob(const std::string& dateName) const {
    RecordingJob job;
    job.target = target();
    job.CaptureScale = CaptureScale;
    job.smoothing = Settings.SmoothContractV ? Smoothing::On : Smoothing::Off;
    job.drawCursor = Settings.DrawCursorVideo;
    job.clickNotify = Settings.ClickNotify;
    job.intervalMs = Settings.VideoTimer;
    job.encode = Settings.VideoProc ? EncodeMode::During : EncodeMode::After;
    // Format 0 is "none".
    job.sound = Settings.RecordAudio && Settings.PCMFormat >= 1 &&
                Settings.PCMFormat <= StandardFormatCount;
    if (job.sound) job.soundFormat = StandardWaveFormat(Settings.PCMFormat);
    job.place = {Settings.AutoSave.VideoPath, Settings.AutoSave.AudioPath, dateName, ""};
    return job;
}

// The order of the tests matters: during a recording, a tray icon click opens the menu while any
// other sender stops it; in photo mode a second press while busy does nothing.
ShutterAction DecideShutter(const CaptureState& state, ShutterSender sender, bool optionsVisible) {
    if (optionsVisible) return ShutterAction::Nothing;
    if (state.Busy && sender == ShutterSender::TrayIcon) return ShutterAction::PopupTrayMenu;
    if (state.VideoMode && state.Busy) return ShutterAction::StopRecording;
    if (state.VideoMode)
        return state.Encoding ? ShutterAction::WaitForEncoding : ShutterAction::StartRecording;
    if (!state.Busy) return ShutterAction::StartPhoto;
    return ShutterAction::Nothing;
}

std::int64_t ScaledArea(std::int64_t width, std::int64_t height, const TFraction& scale) {
    // The area is scaled by the square of the fraction: 640 x 480 at 1/2 gives 307200 x 1 / 4 =
    // 76800.
    return roundHalfEven(width * height, scale.Num * scale.Num, scale.Den * scale.Den);
}

} // namespace tvx
