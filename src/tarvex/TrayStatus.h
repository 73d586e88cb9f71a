#pragma once

#include <cstdint>
#include <string>

namespace tvx {

// What the notification icon says and shows: its hints in each state, the icon sequence while it
// cycles, and the captions of its menu. Plain rules, so they are tested without a tray.

// The three icons of the tray's icon list, in order.
enum class TrayImage { Camera = 0, Clock = 1, Record = 2 };
inline constexpr int TrayImageCount = 3;

// Between the lines of a hint: a line break where the tray shows several lines, else "; ".
std::string HintSeparator(bool newShell);
// "Tarvex v.3.0" + separator + "Click to capture.".
std::string IdleHint(bool newShell);
// "Capture Timer" + separator + "3 seconds of 10 seconds": whole seconds elapsed and of the
// timer's interval, each "second" plural unless it is exactly 1.
std::string TimingHint(bool newShell, std::uint32_t elapsedMs, std::uint32_t intervalMs);
// "Recording..." + separator + "00:01:05" + separator + "650 frames".
std::string RecordingHint(bool newShell, std::uint32_t elapsedMs, std::int32_t frames);

// Elapsed milliseconds between two readings of a 32-bit millisecond tick count, correct across
// the count's wrap.
inline std::uint32_t ElapsedTicks(std::uint32_t now, std::uint32_t start) { return now - start; }

// The camera window's part of the icon cycle (TrayIconCycle). Every cycle interval the tray
// offers the index after the shown one, lets the window set the index, and then advances it by
// one; setting it ahead where needed makes the tray show the clock in photo mode and the record
// mark in video mode, each alternating with the camera. Returns the index to set.
int CycleIconIndex(bool videoMode, int nextIndex, int currentIndex);

// The first tray menu item: "Take Photo", "Start Recording" in video mode, "Stop Recording" while
// a recording runs.
std::string TakePhotoCaption(bool videoMode, bool recording);
// The second item, set each time the menu opens: hidden during a recording; "Cancel Timing"
// while a photo is timed; otherwise "Hide" or "Show" for the camera window.
bool ShowHideVisible(bool videoMode, bool busy);
std::string ShowHideCaption(bool busy, bool windowVisible);

} // namespace tvx
