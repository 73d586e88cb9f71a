#include "InfoFormat.h"

#include "core/FileStream.h"
#include "core/TBOA.h"

namespace tvx::cli {

namespace {

InfoLines describeBoa(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    TBOA boa;
    boa.SetStream(&file);
    boa.OpenRead();
    InfoLines lines{
        {"format", "BOA"},
        {"version", std::to_string(boa.Version())},
        {"width", std::to_string(boa.Width())},
        {"height", std::to_string(boa.Height())},
        {"interval", std::to_string(boa.Interval())},
        {"title", boa.Title()},
    };
    lines.emplace_back("frames", std::to_string(boa.CountFrames()));
    boa.CloseRead();
    return lines;
}

const InfoFormat::Registrar registrar{{".boa", describeBoa}};

} // namespace

} // namespace tvx::cli
