#pragma once

#include "core/image/Geometry.h"
#include "core/settings/AutoSaveSettings.h"
#include "core/settings/SettingsReader.h"
#include "core/settings/SettingsStore.h"
#include "core/text/ShortcutText.h"

#include <cstdint>
#include <string>

namespace tvx {

// What the options dialog lets the user choose, in the stored units (times in milliseconds; the
// dialog shows centiseconds). The start-up read brings stored numbers into these ranges, so that
// a value no dialog can store (a hide delay of 0xFFFFFFFF ms is 49 days) cannot stall a capture.
inline constexpr NumberRange HideDelayRange{100, 1000};
inline constexpr NumberRange PhotoTimerRange{0, 10000};
inline constexpr NumberRange VideoTimerRange{10, 10000};
// The recording formats 1 to 20, and 0 for none.
inline constexpr NumberRange PCMFormatRange{0, 20};

// The capture program's settings, each under its stored name, with its default. Times are in
// milliseconds.
struct TarvexSettings {
    AutoSaveSettings AutoSave;
    Rect CaptureRect{100, 100, 200, 200};
    Point CapturePoint{150, 150};
    Point CaptureSize{100, 100}; // width and height of the around-mouse area
    Point CaptureMPos{150, 150};
    bool StartMinimized = false;
    std::uint32_t HideDelay = 100;
    bool DrawCursorPhoto = false;
    std::uint32_t PhotoTimer = 0;
    bool PlaySound = true;
    std::string SoundFile; // default: the program's directory + "takephoto1.wav"
    bool SmoothContractI = true;
    bool DrawCursorVideo = true;
    bool AVIWAV = true;
    std::uint32_t VideoTimer = 100;
    bool ClickNotify = false;
    bool SmoothContractV = true;
    bool VideoProc = false;
    bool RecordAudio = true;
    std::string ShutterShortcutKey{DefaultShortcutText};
    std::int32_t CaptureProLeft = 319;
    std::int32_t CaptureProTop = 240;
    std::int32_t PCMFormat = 20;
    // Read when the target frame window is made.
    bool FlashCaptureRect = true;
    std::int32_t CaptureRectColor = 255; // 0x00BBGGRR, pure red

    // Set at start-up when an auto-save directory could not be made to exist; then no clean-up
    // runs and the options dialog opens by itself.
    bool AutoSaveDirsFailed = false;

    // Every default; the auto-save paths stay empty until the directories are resolved.
    static TarvexSettings Defaults(const std::string& programDirectory);

    // The start-up read: the defaults, then the values of the key from PhotoPath to PCMFormat in
    // their order under SettingsReader's rules (HideDelay, PhotoTimer, VideoTimer and PCMFormat
    // brought into their ranges), then an empty shortcut text becomes "(none)", and
    // the auto-save directories are resolved against tempDir (setting AutoSaveDirsFailed). The
    // caller runs the clean-up when AutoSaveDirsFailed is off. FlashCaptureRect and
    // CaptureRectColor keep their defaults here: ReadTargetFrame reads them.
    static TarvexSettings StartUpRead(const SettingsStore& store,
                                      const std::string& programDirectory,
                                      const std::string& tempDir);
    // The target frame window's read: FlashCaptureRect on and CaptureRectColor 255, then both
    // read from the key.
    void ReadTargetFrame(const SettingsStore& store);

    // At exit: CaptureRect, CapturePoint, CaptureSize, CaptureMPos, CaptureProLeft,
    // CaptureProTop. Returns whether the store took them; the programs ignore a failure.
    bool WriteExit(SettingsStore& store) const;
    // After the options dialog: first the "Load on Startup" entry (written for programPath when
    // on, else deleted only if it exists), then every option value in the dialog's order.
    bool WriteOptions(SettingsStore& store, bool loadOnStartup,
                      const std::string& programPath) const;
};

} // namespace tvx
