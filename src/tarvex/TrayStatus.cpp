/*
 * Builds the texts and choices of the notification icon from plain state values, with no tray
 * involved. Each hint joins its lines with HintSeparator, and each call records the HintSeparator
 * step.
 */
#include "TrayStatus.h"

#include "TarvexSteps.h"

#include <cstdio>

namespace tvx {

std::string HintSeparator(bool newShell) {
    RecordStep(TarvexRoutineStep::HintSeparator);
    return newShell ? "\r\n" : "; ";
}

std::string IdleHint(bool newShell) {
    return "Tarvex v.3.0" + HintSeparator(newShell) + "Click to capture.";
}

std::string TimingHint(bool newShell, std::uint32_t elapsedMs, std::uint32_t intervalMs) {
    // Integer division truncates: 3999 ms gives "3 seconds", and 1500 ms gives "1 second".
    const std::uint32_t s = elapsedMs / 1000;
    const std::uint32_t t = intervalMs / 1000;
    std::string text = "Capture Timer" + HintSeparator(newShell);
    text += std::to_string(s) + " second";
    if (s != 1) text += "s";
    text += " of " + std::to_string(t) + " second";
    if (t != 1) text += "s";
    return text;
}

std::string RecordingHint(bool newShell, std::uint32_t elapsedMs, std::int32_t frames) {
    char clock[32];
    // The fields are hours, minutes and seconds, each at least two digits: 65000 ms gives
    // "00:01:05".
    std::snprintf(clock, sizeof clock, "%.2u:%.2u:%.2u", elapsedMs / 3600000,
                  (elapsedMs / 60000) % 60, (elapsedMs / 1000) % 60);
    // The separator is computed once, so the step is recorded once per hint.
    const std::string separator = HintSeparator(newShell);
    return "Recording..." + separator + clock + separator + std::to_string(frames) + " frames";
}

int CycleIconIndex(bool videoMode, int nextIndex, int currentIndex) {
    // The offered index is taken only when it is the icon the mode skips: Clock in video mode,
    // Record in photo mode. The tray's advance then passes over that icon. Any other offer keeps
    // currentIndex.
    if (videoMode && nextIndex == int(TrayImage::Clock)) return int(TrayImage::Clock);
    if (!videoMode && nextIndex == int(TrayImage::Record)) return int(TrayImage::Record);
    return currentIndex;
}

std::string TakePhotoCaption(bool videoMode, bool recording) {
    if (recording) return "Stop Recording";
    return videoMode ? "Start Recording" : "Take Photo";
}

bool ShowHideVisible(bool videoMode, bool busy) {
    return !(videoMode && busy);
}

std::string ShowHideCaption(bool busy, bool windowVisible) {
    if (busy) return "Cancel Timing";
    return windowVisible ? "Hide" : "Show";
}

} // namespace tvx
