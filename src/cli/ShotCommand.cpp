/*
 * Implements `tvx shot`: the capture target and options become a PhotoJob with either a named file
 * or the photo directory, and a PhotoFlow built on a CaptureEngine and ShotHooks takes the photo.
 * ShotHooks turn the flow's waits into sleeps of the calling thread and its messages into lines on
 * standard error. flow.start must come before take, which returns the saved path, or an empty one
 * when the photo was refused. The path is printed only when no -o was given.
 */
#include "Args.h"
#include "CaptureArgs.h"
#include "Command.h"

#include "capture/PhotoFlow.h"
#include "core/Error.h"
#include "core/settings/EnsureDirectory.h"
#include "core/settings/TarvexSettings.h"
#include "core/settings/UserDirectories.h"
#include "core/text/TerminalText.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace tvx::cli {

namespace {

// tvx has no window to hide: it waits by sleeping and says everything on its streams.
class ShotHooks : public PhotoHooks {
public:
    // Blocks the calling thread for the whole wait; nothing else runs meanwhile.
    void wait(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // Each message is a line on standard error, so standard output holds only the path.
    void message(const std::string& text) override { std::cerr << text << "\n"; }
};

// PhotoPath as the capture program resolves it at start: the stored directory, or the default
// one under the user's temporary directory when the stored one cannot be made.
std::string photoDirectory() {
    const auto store = SettingsStore::open();
    const std::string programDirectory = ProgramDirectory();
    const TarvexSettings settings =
        TarvexSettings::StartUpRead(*store, programDirectory, FindTempDir(programDirectory));
    // Only the photo directory is made; the video and audio ones are not touched.
    if (!EnsureDirectory(settings.AutoSave.PhotoPath))
        throw Error(std::string(AutoSaveDirsFailedMessage));
    return settings.AutoSave.PhotoPath;
}

int runShot(const std::vector<std::string>& args) {
    Args parsed(args, {"--target", "--scale", "--smooth", "--wait", "-o", "--output"},
                {"--cursor"});
    if (!parsed.positionals().empty())
        throw UsageError{"Unexpected argument " + parsed.positionals()[0]};
    PhotoJob job;
    PhotoOptions& options = job.options;
    options.target = parseTarget(parsed.value("--target").value_or("desktop"));
    options.CaptureScale = parseScale(parsed.value("--scale").value_or("1"));
    options.smoothing = parseSmoothing(parsed.value("--smooth").value_or("on"));
    // Without --cursor no cursor is drawn.
    options.cursor = parsed.has("--cursor") ? CursorDrawing::Normal : CursorDrawing::None;
    // At most 3600000 ms, one hour.
    job.waitMs =
        std::uint32_t(parseInteger(parsed.value("--wait").value_or("0"), 0, 3600000, "--wait"));
    // When both are given, -o wins over --output.
    const auto output = parsed.value("-o") ? parsed.value("-o") : parsed.value("--output");

    // The photo directory is found before the grab, so a photo is never taken for nothing.
    if (output)
        job.file = *output;
    else
        job.directory = photoDirectory();
    CaptureEngine engine;
    ShotHooks hooks;
    PhotoFlow flow(engine, hooks);
    // Started before take, which needs the flow running.
    flow.start();
    const std::string path = flow.take(job);
    // Status 1 with no exception: the reason has already gone through ShotHooks::message.
    if (path.empty()) return 1; // refused, and said why
    // With -o the caller already knows the path, so nothing is printed.
    if (!output) std::cout << TerminalText(path) << "\n";
    return 0;
}

const Command::Registrar registrar{{
    "shot",
    "take a photo of the screen",
    "Usage: tvx shot [--target desktop | rect:L,T,R,B | control:X,Y | mouse:WxH]\n"
    "                [--scale 1/N | N] [--smooth on|off] [--cursor] [--wait MS] [-o FILE]\n\n"
    "Grabs the primary screen (desktop), the rectangle from L,T to R,B (right and bottom edge\n"
    "excluded), the window under the point X,Y, or a W x H area centred on the mouse cursor and\n"
    "kept on the primary screen, as the capture program does. --scale enlarges N times or\n"
    "contracts to 1/N (N from 1 to 10); contractions average N x N blocks unless --smooth off.\n"
    "--cursor draws the mouse cursor in; --wait waits MS milliseconds before grabbing.\n"
    "The photo is written to FILE in the format its extension names (.jpg or .jpeg, .gif,\n"
    ".rps, .tif or .tiff, .png; a 24-bit BMP file for .bmp or any other name). Without -o it\n"
    "is saved as a BMP file in the capture program's photo directory under the date and time\n"
    "it is saved, for example 2007-05-14,13-45-09.bmp (never replacing a photo: a second one in\n"
    "the same second is \"2007-05-14,13-45-09 (2).bmp\"), and its path is printed.\n",
    runShot,
}};

} // namespace

} // namespace tvx::cli
