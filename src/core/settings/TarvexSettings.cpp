/*
 * Loads the settings at start-up through SettingsReader, reloads the target-frame pair on its own,
 * and stores two groups of values through writeKey: the capture position at exit and the option
 * values. Each write changes only its own names inside the store's locked read-change-write, so
 * values written by another program in between stay.
 */
#include "core/settings/TarvexSettings.h"

#include "core/settings/SettingsWriter.h"

namespace tvx {

TarvexSettings TarvexSettings::Defaults(const std::string& programDirectory) {
    TarvexSettings settings;
    // programDirectory is joined with no separator, so it must already end with one.
    settings.SoundFile = programDirectory + "takephoto1.wav";
    return settings;
}

TarvexSettings TarvexSettings::StartUpRead(const SettingsStore& store,
                                           const std::string& programDirectory,
                                           const std::string& tempDir) {
    TarvexSettings s = Defaults(programDirectory);
    const auto key = store.readKey();
    // A missing key makes the reader end before the first value, so everything keeps the defaults
    // above.
    SettingsReader r(key ? &*key : nullptr);
    // The order of these reads decides what survives damage. If CaptureRect were stored as a
    // number, the reading would end there, and every value after it, SoundFile included, would
    // keep its default.
    r.text("PhotoPath", s.AutoSave.PhotoPath);
    r.text("VideoPath", s.AutoSave.VideoPath);
    r.text("AudioPath", s.AutoSave.AudioPath);
    r.rect("CaptureRect", s.CaptureRect);
    r.point("CapturePoint", s.CapturePoint);
    r.point("CaptureSize", s.CaptureSize);
    r.point("CaptureMPos", s.CaptureMPos);
    r.number("AutoSavePriod", s.AutoSave.AutoSavePriod);
    r.number("AutoSaveNumber", s.AutoSave.AutoSaveNumber);
    r.flag("StartMinimized", s.StartMinimized);
    r.number("HideDelay", s.HideDelay, HideDelayRange);
    r.flag("DrawCursorPhoto", s.DrawCursorPhoto);
    r.number("PhotoTimer", s.PhotoTimer, PhotoTimerRange);
    r.flag("PlaySound", s.PlaySound);
    r.text("SoundFile", s.SoundFile);
    r.flag("SmoothContractI", s.SmoothContractI);
    r.flag("DrawCursorVideo", s.DrawCursorVideo);
    r.flag("AVIWAV", s.AVIWAV);
    r.number("VideoTimer", s.VideoTimer, VideoTimerRange);
    r.flag("ClickNotify", s.ClickNotify);
    r.flag("SmoothContractV", s.SmoothContractV);
    r.flag("VideoProc", s.VideoProc);
    r.flag("RecordAudio", s.RecordAudio);
    r.text("ShutterShortcutKey", s.ShutterShortcutKey);
    r.number("CaptureProLeft", s.CaptureProLeft);
    r.number("CaptureProTop", s.CaptureProTop);
    r.number("PCMFormat", s.PCMFormat, PCMFormatRange);
    // An empty shortcut text, whether stored, absent or left empty after the reading ended, is
    // shown as NoShortcutText.
    if (s.ShutterShortcutKey.empty())
        s.ShutterShortcutKey = NoShortcutText;
    s.AutoSaveDirsFailed = !s.AutoSave.resolveDirectories(tempDir);
    return s;
}

void TarvexSettings::ReadTargetFrame(const SettingsStore& store) {
    // Both are set before reading, since a missing key or value ends the reading and leaves the
    // targets untouched: with no key the frame flashes with color 255.
    FlashCaptureRect = true;
    CaptureRectColor = 255;
    const auto key = store.readKey();
    SettingsReader r(key ? &*key : nullptr);
    r.flag("FlashCaptureRect", FlashCaptureRect);
    r.number("CaptureRectColor", CaptureRectColor);
}

bool TarvexSettings::WriteExit(SettingsStore& store) const {
    return store.writeKey([this](RegistryKey& key) {
        SettingsWriter w(key);
        w.rect("CaptureRect", CaptureRect);
        w.point("CapturePoint", CapturePoint);
        w.point("CaptureSize", CaptureSize);
        w.point("CaptureMPos", CaptureMPos);
        w.number("CaptureProLeft", CaptureProLeft);
        w.number("CaptureProTop", CaptureProTop);
    });
}

bool TarvexSettings::WriteOptions(SettingsStore& store, bool loadOnStartup,
                                  const std::string& programPath) const {
    bool stored = true;
    if (loadOnStartup)
        stored = store.writeRunEntry(programPath);
    else if (store.runEntryExists())
        stored = store.deleteRunEntry();
    // writeKey runs even when the run entry failed, because it is evaluated before && looks at
    // stored. The options are kept, and false still reports the failed entry.
    return store.writeKey([this](RegistryKey& key) {
        SettingsWriter w(key);
        w.flag("StartMinimized", StartMinimized);
        w.flag("FlashCaptureRect", FlashCaptureRect);
        w.number("CaptureRectColor", CaptureRectColor);
        w.number("HideDelay", HideDelay);
        w.text("ShutterShortcutKey", ShutterShortcutKey);
        w.flag("DrawCursorPhoto", DrawCursorPhoto);
        w.number("PhotoTimer", PhotoTimer);
        w.flag("PlaySound", PlaySound);
        w.text("SoundFile", SoundFile);
        w.flag("SmoothContractI", SmoothContractI);
        w.flag("DrawCursorVideo", DrawCursorVideo);
        w.flag("AVIWAV", AVIWAV);
        w.number("VideoTimer", VideoTimer);
        w.flag("ClickNotify", ClickNotify);
        w.flag("SmoothContractV", SmoothContractV);
        w.flag("VideoProc", VideoProc);
        w.flag("RecordAudio", RecordAudio);
        w.number("PCMFormat", PCMFormat);
        AutoSave.write(w);
    }) && stored;
}

} // namespace tvx
