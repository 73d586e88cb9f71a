#pragma once

#include "capture/CaptureTarget.h"
#include "capture/PhotoFlow.h"
#include "capture/Recorder.h"
#include "core/image/Geometry.h"
#include "core/image/TFraction.h"
#include "core/settings/TarvexSettings.h"

#include <cstdint>
#include <string>

namespace tvx {

// The capture program's state: its option and target values and what the camera window and the
// capture engine do with them while the program runs. One object lives for the whole run, owned
// by the camera window; every part of the program reads and writes it on the one UI thread.
struct CaptureState {
    TarvexSettings Settings;

    bool VideoMode = false; // camera mode: photo or video
    tvx::CaptureType CaptureType = tvx::CaptureType::Desktop;
    TFraction CaptureScale{1, 1};
    // A photo is being timed or grabbed, or a recording runs.
    bool Busy = false;
    // The frames of a stopped recording are still being written.
    bool Encoding = false;
    // The camera window was visible when the current capture began.
    bool WasVisible = false;
    // A mouse button is held anywhere on the desktop.
    bool MouseKeyDown = false;
    // Esc was pressed: a running save stops.
    bool CancelSave = false;
    // Tick count (ms) at which the photo timing or recording began.
    std::uint32_t StartTick = 0;
    std::int32_t FramesCaptured = 0;
    std::int32_t FramesEncoded = 0;
    Rect CurrentCaptureRect;
    std::string CurrentVideoBase;
    std::string CurrentAudioFile;
    // The user's temporary directory, ending in "/".
    std::string TempDir;
    // The notification area shows balloon messages and hints of several lines.
    bool NewShell = true;
    std::uint32_t LastKeyTick = 0;
    std::uint8_t ModifierState = 0;

    // What a capture of the chosen target type grabs, with the target values of the settings.
    CaptureTarget target() const;
    // The photo the shutter takes once the photo timer, of this interval, has run: the target at
    // the capture scale, averaged when "Smooth Contraction" is on, the cursor as the options say,
    // saved in the photo directory. The photo is grabbed at the earliest HideDelay after the
    // shutter: what the timer has not waited of it is waited before the grab.
    PhotoJob photoJob(std::uint32_t timerInterval) const;
    // The recording the shutter starts: the target at the capture scale, averaged when "Smooth
    // Contraction" of videos is on, the cursor and frame interval of the video options, written
    // while recording when "Process frames while recording" is on, with sound when "Record
    // Audio" is on and a format is chosen; saved in the video and audio directories under
    // dateName.
    RecordingJob recordingJob(const std::string& dateName) const;
    // Whether a recording runs (as opposed to a photo being timed or grabbed).
    bool recording() const { return Busy && VideoMode; }
};

// Who pressed the shutter. Only the tray icon is treated differently.
enum class ShutterSender { Button, TrayIcon, TrayMenu, GlobalShortcut };

// What a press of the shutter does, decided in this order.
enum class ShutterAction {
    Nothing,         // the options dialog is open, or a photo is already being timed
    PopupTrayMenu,   // the tray icon was clicked during a capture: its menu opens instead
    StopRecording,   // in video mode during a recording
    StartRecording,  // in video mode otherwise (after the large-area question)
    StartPhoto,      // in photo mode otherwise
    WaitForEncoding, // refused: the frames of the last recording are still being written
};
ShutterAction DecideShutter(const CaptureState& state, ShutterSender sender, bool optionsVisible);

// Pixels a recording of this size makes at the capture scale: width x height x scale x scale,
// rounded to the nearest integer, a half to the even neighbour.
std::int64_t ScaledArea(std::int64_t width, std::int64_t height, const TFraction& scale);
// Above this many scaled pixels a recording asks before it starts.
inline constexpr std::int64_t LargeAreaLimit = 100000;
// Whether a recording of this screen rectangle (CaptureEngine::targetRect for a recording) at the
// scale asks LargeAreaQuestion first.
inline bool IsLargeArea(const Rect& area, const TFraction& scale) {
    return ScaledArea(area.width(), area.height(), scale) > LargeAreaLimit;
}
inline constexpr const char* LargeAreaQuestion =
    "You are going to capture a large area.\r\nIt may slow down your computer.\r\nIt is "
    "recomended to change capture scale.\r\nDo you want to start recording?";

// The camera mode may change only while no capture runs: switching during a recording would leave
// the shutter, the tray and "Exit" unable to stop it.
inline bool CanSwitchMode(const CaptureState& state) {
    return !state.Busy;
}

} // namespace tvx
