/*
 * Implements `tvx settings`: the settings store is read as Tarvex reads it at start, or as the
 * files manager does with --manager, and the resulting settings are turned into name and value
 * pairs. onOff and the two text overloads give each value a text, and TerminalText escapes it
 * before it is printed as "name = value". When an auto-save directory could not be made, the
 * message goes to standard error, but the exit status stays 0.
 */
#include "Args.h"
#include "Command.h"

#include "core/settings/ManagerSettings.h"
#include "core/settings/TarvexSettings.h"
#include "core/settings/UserDirectories.h"
#include "core/text/TerminalText.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace tvx::cli {

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Every switch prints as on or off.
std::string onOff(bool value) { return value ? "on" : "off"; }

// A rectangle with Left 10, Top 20, Right 110 and Bottom 220 prints as "10,20,110,220".
std::string text(const Rect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

// A point at X 5, Y 7 prints as "5,7".
std::string text(const Point& p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

// In the order the capture program reads them, the target frame's two values last.
Lines tarvexLines(const TarvexSettings& s) {
    // The names are printed exactly as they are spelled here.
    return {
        {"PhotoPath", s.AutoSave.PhotoPath},
        {"VideoPath", s.AutoSave.VideoPath},
        {"AudioPath", s.AutoSave.AudioPath},
        {"CaptureRect", text(s.CaptureRect)},
        {"CapturePoint", text(s.CapturePoint)},
        {"CaptureSize", text(s.CaptureSize)},
        {"CaptureMPos", text(s.CaptureMPos)},
        {"AutoSavePriod", std::to_string(s.AutoSave.AutoSavePriod)},
        {"AutoSaveNumber", std::to_string(s.AutoSave.AutoSaveNumber)},
        {"StartMinimized", onOff(s.StartMinimized)},
        {"HideDelay", std::to_string(s.HideDelay)},
        {"DrawCursorPhoto", onOff(s.DrawCursorPhoto)},
        {"PhotoTimer", std::to_string(s.PhotoTimer)},
        {"PlaySound", onOff(s.PlaySound)},
        {"SoundFile", s.SoundFile},
        {"SmoothContractI", onOff(s.SmoothContractI)},
        {"DrawCursorVideo", onOff(s.DrawCursorVideo)},
        {"AVIWAV", onOff(s.AVIWAV)},
        {"VideoTimer", std::to_string(s.VideoTimer)},
        {"ClickNotify", onOff(s.ClickNotify)},
        {"SmoothContractV", onOff(s.SmoothContractV)},
        {"VideoProc", onOff(s.VideoProc)},
        {"RecordAudio", onOff(s.RecordAudio)},
        {"ShutterShortcutKey", s.ShutterShortcutKey},
        {"CaptureProLeft", std::to_string(s.CaptureProLeft)},
        {"CaptureProTop", std::to_string(s.CaptureProTop)},
        {"PCMFormat", std::to_string(s.PCMFormat)},
        {"FlashCaptureRect", onOff(s.FlashCaptureRect)},
        {"CaptureRectColor", std::to_string(s.CaptureRectColor)},
    };
}

// Only the auto-save values and the ManagerPro values; the capture values are printed only without
// --manager.
Lines managerLines(const ManagerSettings& s) {
    return {
        {"PhotoPath", s.AutoSave.PhotoPath},
        {"VideoPath", s.AutoSave.VideoPath},
        {"AudioPath", s.AutoSave.AudioPath},
        {"AutoSavePriod", std::to_string(s.AutoSave.AutoSavePriod)},
        {"AutoSaveNumber", std::to_string(s.AutoSave.AutoSaveNumber)},
        {"ManagerProLeft", std::to_string(s.ManagerProLeft)},
        {"ManagerProTop", std::to_string(s.ManagerProTop)},
        {"ManagerProWidth", std::to_string(s.ManagerProWidth)},
        {"ManagerProHeight", std::to_string(s.ManagerProHeight)},
        {"ManagerProFull", onOff(s.ManagerProFull)},
    };
}

int runSettings(const std::vector<std::string>& args) {
    // --manager is the only switch, and no option takes a value.
    const Args parsed(args, {}, {"--manager"});
    if (!parsed.positionals().empty())
        throw UsageError{"tvx settings takes no file names"};
    const auto store = SettingsStore::open();
    const std::string programDirectory = ProgramDirectory();
    // Both branches use the same temporary directory, which serves for the default auto-save
    // directories.
    const std::string tempDir = FindTempDir(programDirectory);
    Lines lines;
    bool directoriesFailed = false;
    if (parsed.has("--manager")) {
        const ManagerSettings s = ManagerSettings::StartUpRead(*store, tempDir);
        lines = managerLines(s);
        directoriesFailed = s.AutoSaveDirsFailed;
    } else {
        // Not const, because ReadTargetFrame adds the target frame's values after the start-up
        // read.
        TarvexSettings s = TarvexSettings::StartUpRead(*store, programDirectory, tempDir);
        s.ReadTargetFrame(*store);
        lines = tarvexLines(s);
        directoriesFailed = s.AutoSaveDirsFailed;
    }
    for (const auto& [name, value] : lines)
        std::cout << name << " = " << TerminalText(value) << "\n";
    // Printed after the values and without changing the exit status.
    if (directoriesFailed) std::cerr << TerminalMessage(AutoSaveDirsFailedMessage) << "\n";
    return 0;
}

const Command::Registrar registrar{{
    "settings",
    "print the settings Tarvex (or the files manager) starts with",
    "Usage: tvx settings [--manager]\n\n"
    "Reads the settings store as Tarvex reads it when it starts (with --manager: as the files\n"
    "manager does) and prints every value as \"name = value\" in the order they are read.\n"
    "Switches print as on or off, times in milliseconds, rectangles as Left,Top,Right,Bottom\n"
    "and points as X,Y; in texts, control characters and backslashes are escaped (\\n, \\t,\n"
    "\\xHH, \\\\). The auto-save directories are resolved as at a start: missing ones are\n"
    "created, and one that cannot be made is replaced by its default. Nothing is deleted and\n"
    "nothing is written to the store. A damaged line of the store loses only its own value, and\n"
    "a time outside what the options dialog allows is brought into its range. The store is\n"
    "$XDG_CONFIG_HOME/Xolt/Tvx3.reg (~/.config/Xolt/Tvx3.reg by default).\n",
    runSettings,
}};

} // namespace

} // namespace tvx::cli
