/*
 * Registers the info command and keeps the registry of per-extension describers that other files
 * fill through InfoFormat::Registrar. runInfo either prints a program's window layout record, with
 * --layout, or finds the describer for the file's extension and prints its key/value lines. Each
 * printed value is escaped through TerminalText.
 */
#include "Args.h"
#include "Command.h"
#include "InfoFormat.h"

#include "core/Error.h"
#include "core/formats/TExeStream.h"
#include "core/formats/WindowLayoutText.h"
#include "core/text/TerminalText.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace tvx::cli {

namespace {

// A function-local static is built on first use. Registrars in other files, constructed during
// static initialisation in any order, therefore always find the vector ready.
std::vector<InfoFormat>& formats() {
    static std::vector<InfoFormat> all;
    return all;
}

void print(const InfoLines& lines) {
    for (const auto& [key, value] : lines)
        std::cout << key << ": " << TerminalText(value) << "\n";
}

int runInfo(const std::vector<std::string>& args) {
    Args parsed(args, {"--layout"});
    // --layout and a file name exclude each other, so a positional given with --layout is a usage
    // error.
    if (const auto program = parsed.value("--layout")) {
        if (!parsed.positionals().empty())
            throw UsageError{"Name either one file or --layout PROGRAM"};
        TExeStream stream(*program, TExeStream::Access::ReadOnly);
        print(layoutValues(WindowLayout::Read(stream)));
        return 0;
    }
    if (parsed.positionals().size() != 1)
        throw UsageError{"Name one file"};
    const std::string& path = parsed.positionals()[0];
    const InfoFormat* format = InfoFormat::find(path);
    // The error lists every registered extension, sorted and separated by ", ", for example ".boa,
    // .mtv, .rps, .wav".
    if (!format) {
        std::string known;
        for (const auto& ext : InfoFormat::extensions())
            known += (known.empty() ? "" : ", ") + ext;
        throw Error("Unknown file type: " + path + " (known: " + known + ")");
    }
    print(format->describe(path));
    return 0;
}

const Command::Registrar registrar{{
    "info",
    "print what a file holds, as key: value lines",
    "Usage: tvx info FILE\n"
    "       tvx info --layout PROGRAM\n\n"
    "Prints what FILE holds as `key: value` lines; the kind of file is chosen by its extension:\n"
    "  .boa  format, version, width, height, interval (ms), title and frames (the frame count\n"
    "        as the programs count it)\n"
    "  .rps  format, width, height and changes (the change points)\n"
    "  .mtv  format, sound (0 or 1), scale, description, then for the\n"
    "        screen and mouse animations their length in bytes, width, height, interval and\n"
    "        frames (screen_width, ...), track_length, track_points and sound_length\n"
    "  .wav  format, channels, rate, bits, standard (the standard format 1-20, or 0), text,\n"
    "        duration (mm:ss), bitrate (kbps) and data (bytes of sound)\n"
    "With --layout, prints the window layout record appended to PROGRAM, one field a line.\n"
    "Texts are printed with control characters and backslashes escaped: \\n, \\r, \\t, \\\\ and\n"
    "\\xHH for other control characters and bytes that are not UTF-8.\n",
    runInfo,
}};

} // namespace

// Each registrar appends at construction; if two register the same extension, find returns
// whichever was added first.
InfoFormat::Registrar::Registrar(InfoFormat format) { formats().push_back(std::move(format)); }

const InfoFormat* InfoFormat::find(const std::string& path) {
    const std::string ext = lowerExtension(path);
    for (const auto& format : formats())
        if (format.extension == ext)
            return &format;
    return nullptr;
}

std::vector<std::string> InfoFormat::extensions() {
    std::vector<std::string> list;
    for (const auto& format : formats())
        list.push_back(format.extension);
    // Sorting makes the list independent of the order in which the registrars ran.
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace tvx::cli
