/*
 * Converts between the stored settings and the options dialog's values. Load brings milliseconds
 * down to centiseconds and the format number down to a zero-based item, and apply reverses both
 * after check has passed. Each number is clamped into its range on the way in and again on the way
 * out. The enabling flags and the display texts are derived from the values alone.
 */
#include "capture/OptionsLogic.h"

#include "core/formats/WaveFormat.h"

#include <algorithm>
#include <filesystem>

namespace tvx {

namespace {

// Clamps in 64 bits before narrowing, so a value beyond the int32 range lands on the range's end
// instead of wrapping.
std::int32_t clamped(std::int64_t value, NumberRange range) {
    return std::int32_t(std::clamp(value, range.low, range.high));
}

// A file, not a directory: an empty name or a folder plays no sound.
bool soundFileExists(const std::string& name) {
    if (name.empty()) return false;
    std::error_code error;
    // The error_code overloads do not throw; a name that cannot be looked up counts as missing.
    return std::filesystem::exists(name, error) && !std::filesystem::is_directory(name, error);
}

} // namespace

OptionsValues OptionsValues::Load(const TarvexSettings& settings, bool loadOnStartup) {
    OptionsValues v;
    v.ProStartUp = loadOnStartup;
    v.ProMinimized = settings.StartMinimized;
    v.ProFlashRect = settings.FlashCaptureRect;
    v.ProCapCol = settings.CaptureRectColor;
    // Integer division drops the last digit: 1234 ms loads as 123 cs, which apply writes back as
    // 1230 ms.
    v.ProHideDelay = clamped(settings.HideDelay / 10, HideDelayCsRange);
    v.PhotoCursor = settings.DrawCursorPhoto;
    v.PhotoTimer = clamped(settings.PhotoTimer / 10, PhotoTimerCsRange);
    v.PhotoSound = settings.PlaySound;
    v.PhotoSoundFile = settings.SoundFile;
    v.PhotoSmooth = settings.SmoothContractI;
    v.ShutShort = settings.ShutterShortcutKey;
    v.VideoCursor = settings.DrawCursorVideo;
    v.AVIWAV = settings.AVIWAV;
    v.VideoFrameRate = clamped(settings.VideoTimer / 10, VideoFrameRateCsRange);
    v.VideoCurNot = settings.ClickNotify;
    v.VideoSmooth = settings.SmoothContractV;
    v.VideoProc = settings.VideoProc;
    v.AudioRecord = settings.RecordAudio;
    // Format 0 (none) has no line; the list then shows the first.
    v.AudioFormat = clamped(std::int64_t(settings.PCMFormat) - 1, {0, StandardFormatCount - 1});
    v.AutoSave = AutoSaveOptions::Load(settings.AutoSave);
    return v;
}

std::optional<std::string> OptionsValues::check() const {
    // The directories are checked first, and their message is returned before the sound file is
    // looked at.
    if (auto failed = AutoSave.checkDirectories()) return failed;
    if (PhotoSound && !soundFileExists(PhotoSoundFile))
        return std::string(SoundFileNotFoundMessage);
    return std::nullopt;
}

void OptionsValues::apply(TarvexSettings& settings) const {
    settings.StartMinimized = ProMinimized;
    settings.FlashCaptureRect = ProFlashRect;
    settings.CaptureRectColor = ProCapCol;
    // Clamped again because the value may have changed since Load; 50 cs is stored as 500 ms.
    settings.HideDelay = std::uint32_t(clamped(ProHideDelay, HideDelayCsRange)) * 10;
    settings.DrawCursorPhoto = PhotoCursor;
    settings.PhotoTimer = std::uint32_t(clamped(PhotoTimer, PhotoTimerCsRange)) * 10;
    settings.PlaySound = PhotoSound;
    settings.SoundFile = PhotoSoundFile;
    settings.SmoothContractI = PhotoSmooth;
    settings.ShutterShortcutKey = ShutShort;
    settings.DrawCursorVideo = VideoCursor;
    settings.AVIWAV = AVIWAV;
    settings.VideoTimer = std::uint32_t(clamped(VideoFrameRate, VideoFrameRateCsRange)) * 10;
    settings.ClickNotify = VideoCurNot;
    settings.SmoothContractV = VideoSmooth;
    settings.VideoProc = VideoProc;
    settings.RecordAudio = AudioRecord;
    // Item index back to format number, kept within 1..StandardFormatCount: item 19 gives format
    // 20.
    settings.PCMFormat = clamped(std::int64_t(AudioFormat) + 1, {1, StandardFormatCount});
    AutoSave.apply(settings.AutoSave);
}

// Each flag follows the value that makes its control matter: the colour only without flashing, the
// file only with a sound, click notification only with a drawn cursor, audio in AVI only when
// audio is recorded.
OptionsEnabling OptionsEnabling::For(const OptionsValues& values) {
    OptionsEnabling e;
    e.ProCapCol = !values.ProFlashRect;
    e.PhotoSoundFile = values.PhotoSound;
    e.VideoCurNot = values.VideoCursor;
    e.AVIWAV = values.AudioRecord;
    return e;
}

std::string VideoSpeedText(std::int32_t frameRateCs, char decimalSeparator) {
    // 100 / cs frames per second in tenths, rounded as printf's "%.1f" rounds (half to even),
    // without the C library's locale: the caller knows the user's separator.
    const std::int32_t cs = clamped(frameRateCs, VideoFrameRateCsRange);
    // Tenths of a frame per second by integer division; the remainder decides the rounding. For cs
    // = 15: 66 rest 10, 20 > 15, so 67 and "6.7". For cs = 16: 62 rest 8, a tie with 62 even, so
    // "6.2".
    std::int32_t tenths = 1000 / cs;
    const std::int32_t rest = 1000 % cs;
    if (2 * rest > cs || (2 * rest == cs && tenths % 2 == 1)) ++tenths;
    return "Video Speed: " + std::to_string(tenths / 10) + decimalSeparator +
           std::to_string(tenths % 10) + " Frames per Second";
}

std::vector<std::string> RecordingFormatTexts(char decimalSeparator) {
    // Item i of the list is format i + 1, the same mapping AudioFormat uses.
    std::vector<std::string> lines;
    for (int number = 1; number <= StandardFormatCount; ++number)
        lines.push_back(WaveFormatText(StandardWaveFormat(number), decimalSeparator));
    return lines;
}

} // namespace tvx
