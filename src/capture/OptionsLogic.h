#pragma once

#include "core/settings/AutoSaveOptions.h"
#include "core/settings/SettingsReader.h"
#include "core/settings/TarvexSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvx {

class SettingsStore;

// The capture program's options dialog without its window: what its controls hold while it is
// open, how they are loaded, which of them are enabled, the checks of OK and the order in which
// OK applies them. The window shows these values and hands the user's changes back.

// The number edits' ranges, in the centiseconds the dialog shows (the settings keep milliseconds).
inline constexpr NumberRange HideDelayCsRange{HideDelayRange.low / 10, HideDelayRange.high / 10};
inline constexpr NumberRange PhotoTimerCsRange{PhotoTimerRange.low / 10, PhotoTimerRange.high / 10};
inline constexpr NumberRange VideoFrameRateCsRange{VideoTimerRange.low / 10,
                                                   VideoTimerRange.high / 10};

inline constexpr std::string_view SoundFileNotFoundMessage = "Sound file not found.";

// The tabs, in their order.
enum class OptionsTab { Program, Photo, Video, Audio, AutoSave };

struct OptionsValues {
    // Program tab
    bool ProStartUp = false;
    bool ProMinimized = false;
    bool ProFlashRect = true;
    std::int32_t ProCapCol = 255; // 0x00BBGGRR
    std::int32_t ProHideDelay = 10;
    std::string ShutShort;
    // Photo tab
    bool PhotoCursor = false;
    bool PhotoSmooth = true;
    std::int32_t PhotoTimer = 0;
    bool PhotoSound = true;
    std::string PhotoSoundFile;
    // Video tab
    bool VideoCursor = true;
    bool VideoCurNot = false;
    bool VideoSmooth = false;
    // "Include Audio to AVI files" on the Video and the Audio tab: one value, two boxes.
    bool AVIWAV = true;
    bool VideoProc = false;
    std::int32_t VideoFrameRate = 10;
    // Audio tab
    bool AudioRecord = true;
    std::int32_t AudioFormat = 19; // item index: the recording format's number - 1
    // Auto Save tab
    AutoSaveOptions AutoSave;

    // The dialog as it opens: the settings in memory, each number in centiseconds brought into
    // its edit's range, and whether the program starts with the desktop session.
    static OptionsValues Load(const TarvexSettings& settings, bool loadOnStartup);

    // The checks of OK, in order: the three directories made to exist, then the capture sound
    // file when a sound is played. The first message that fails; nothing applied meanwhile.
    std::optional<std::string> check() const;

    // Into the settings in the dialog's order. Call after check() passed.
    void apply(TarvexSettings& settings) const;

    bool operator==(const OptionsValues&) const = default;
};

// Which controls take input for these values. A box that is disabled keeps its state.
struct OptionsEnabling {
    bool ProCapCol = false;      // with ProLbl: the colour only matters for a frame that stays
    bool PhotoSoundFile = false; // with PhotoSoundBrows
    bool VideoCurNot = false;
    bool AVIWAV = false; // both "Include Audio to AVI files" boxes

    static OptionsEnabling For(const OptionsValues& values);
    bool operator==(const OptionsEnabling&) const = default;
};

// "Video Speed: 10.0 Frames per Second" for a frame interval in centiseconds (clamped into its
// range), the decimal separator given.
std::string VideoSpeedText(std::int32_t frameRateCs, char decimalSeparator = '.');

// The lines of the recording format list, formats 1 to 20 in order:
// "PCM 8.000 kHz, 8 Bit, Mono" ... "PCM 48.000 kHz, 16 Bit, Stereo".
std::vector<std::string> RecordingFormatTexts(char decimalSeparator = '.');

} // namespace tvx
