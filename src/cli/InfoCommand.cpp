#include "Args.h"
#include "Command.h"
#include "InfoFormat.h"

#include "core/Error.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace tvx::cli {

namespace {

std::vector<InfoFormat>& formats() {
    static std::vector<InfoFormat> all;
    return all;
}

std::string lowerExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

int runInfo(const std::vector<std::string>& args) {
    Args parsed(args, {});
    if (parsed.positionals().size() != 1)
        throw UsageError{"Name one file"};
    const std::string& path = parsed.positionals()[0];
    const InfoFormat* format = InfoFormat::find(path);
    if (!format) {
        std::string known;
        for (const auto& ext : InfoFormat::extensions())
            known += (known.empty() ? "" : ", ") + ext;
        throw Error("Unknown file type: " + path + " (known: " + known + ")");
    }
    for (const auto& [key, value] : format->describe(path))
        std::cout << key << ": " << value << "\n";
    return 0;
}

const Command::Registrar registrar{{
    "info",
    "print what a file holds, as key: value lines",
    "Usage: tvx info FILE\n\n"
    "Prints what FILE holds as `key: value` lines; the kind of file is chosen by its extension.\n"
    "For a .boa video: format, version, width, height, interval (ms), title and frames (the\n"
    "frame count as the programs count it).\n",
    runInfo,
}};

} // namespace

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
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace tvx::cli
