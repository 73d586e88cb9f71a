#include "Args.h"
#include "Command.h"

#include "capture/CaptureEngine.h"
#include "core/Error.h"
#include "core/settings/DateFileName.h"
#include "core/settings/EnsureDirectory.h"
#include "core/settings/TarvexSettings.h"
#include "core/settings/UserDirectories.h"
#include "core/text/TerminalText.h"
#include "export/PhotoExport.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace tvx::cli {

namespace {

// Splits "a,b,c" into whole numbers; throws UsageError unless there are exactly `count`.
std::vector<int> parseNumbers(const std::string& text, std::size_t count, const std::string& what) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        numbers.push_back(
            int(parseInteger(text.substr(start, comma - start), -1000000, 1000000, what)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (numbers.size() != count)
        throw UsageError{what + " needs " + std::to_string(count) + " numbers separated by commas"};
    return numbers;
}

CaptureTarget parseTarget(const std::string& text) {
    CaptureTarget target;
    const auto colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (kind == "desktop" && colon == std::string::npos) {
        target.type = CaptureType::Desktop;
    } else if (kind == "rect" && colon != std::string::npos) {
        const auto n = parseNumbers(value, 4, "rect:L,T,R,B");
        target.type = CaptureType::Rectangle;
        target.CaptureRect = {n[0], n[1], n[2], n[3]};
        if (target.CaptureRect.isEmpty())
            throw UsageError{"rect:L,T,R,B needs R above L and B above T"};
    } else if (kind == "control" && colon != std::string::npos) {
        const auto n = parseNumbers(value, 2, "control:X,Y");
        target.type = CaptureType::Control;
        target.CapturePoint = {n[0], n[1]};
    } else if (kind == "mouse" && colon != std::string::npos) {
        target.type = CaptureType::AroundMouse;
        int width = 0, height = 0;
        parseSize(value, width, height);
        target.CaptureSize = {width, height};
    } else {
        throw UsageError{"The target is desktop, rect:L,T,R,B, control:X,Y or mouse:WxH"};
    }
    return target;
}

// "N" enlarges N times, "1/N" contracts; N from 1 to 10, as the capture scale allows.
void parseScale(const std::string& text, PhotoOptions& options) {
    const std::string what = "The scale's N";
    if (text.rfind("1/", 0) == 0)
        options.CaptureScale = TFraction::Make(1, parseInteger(text.substr(2), 1, 10, what));
    else
        options.CaptureScale = TFraction::Make(parseInteger(text, 1, 10, what), 1);
}

// PhotoPath as the capture program resolves it at start: the stored directory, or the default
// one under the user's temporary directory when the stored one cannot be made.
std::string photoDirectory() {
    const auto store = SettingsStore::open();
    const std::string programDirectory = ProgramDirectory();
    const TarvexSettings settings =
        TarvexSettings::StartUpRead(*store, programDirectory, FindTempDir(programDirectory));
    if (!EnsureDirectory(settings.AutoSave.PhotoPath))
        throw Error(std::string(AutoSaveDirsFailedMessage));
    return settings.AutoSave.PhotoPath;
}

int runShot(const std::vector<std::string>& args) {
    Args parsed(args, {"--target", "--scale", "--smooth", "--wait", "-o", "--output"},
                {"--cursor"});
    if (!parsed.positionals().empty())
        throw UsageError{"Unexpected argument " + parsed.positionals()[0]};
    PhotoOptions options;
    options.target = parseTarget(parsed.value("--target").value_or("desktop"));
    parseScale(parsed.value("--scale").value_or("1"), options);
    const std::string smooth = parsed.value("--smooth").value_or("on");
    if (smooth != "on" && smooth != "off")
        throw UsageError{"--smooth is on or off"};
    options.smoothing = smooth == "on" ? Smoothing::On : Smoothing::Off;
    options.cursor = parsed.has("--cursor") ? CursorDrawing::Normal : CursorDrawing::None;
    const long wait = parseInteger(parsed.value("--wait").value_or("0"), 0, 3600000, "--wait");
    const auto output = parsed.value("-o") ? parsed.value("-o") : parsed.value("--output");

    // The photo directory is found before the grab, so a photo is never taken for nothing.
    const std::string photoPath = output ? std::string() : photoDirectory();
    CaptureEngine engine;
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    const Photo photo = engine.takePhoto(options);
    if (!photo.scaled)
        std::cerr << CaptureEngine::ScaleFailedText << "\n";
    if (output) {
        // The format FILE's extension names; a bitmap for any other name.
        WritePhoto(PhotoFormatOfExtension(lowerExtension(*output)).value_or(PhotoFormat::Bitmap),
                   photo.picture, *output);
    } else {
        // Named after the moment it is saved, as the capture program names its photos.
        std::cout << TerminalText(
                         CaptureEngine::savePhoto(photo.picture, photoPath, DateFileName()))
                  << "\n";
    }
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
