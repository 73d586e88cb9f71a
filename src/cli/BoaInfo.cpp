/*
 * Describes a BOA file for the info listing as its format followed by its header fields and frame
 * count, all read through TBOA, and registers that describer for the ".boa" extension.
 */
#include "BoaInfo.h"

#include "core/io/FileStream.h"
#include "core/formats/TBOA.h"

namespace tvx::cli {

InfoLines describeBoaData(Stream& stream) {
    TBOA boa;
    boa.SetStream(&stream);
    // The header has to be opened before its fields are read. The frame count is taken after them,
    // and CloseRead runs before the lines are returned.
    boa.OpenRead();
    InfoLines lines{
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

namespace {

InfoLines describeBoa(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    InfoLines lines{{"format", "BOA"}};
    for (auto& line : describeBoaData(file))
        lines.push_back(std::move(line));
    return lines;
}

// A namespace-scope object, so it registers the describer during static initialisation, keyed by
// the lower-case extension.
const InfoFormat::Registrar registrar{{".boa", describeBoa}};

} // namespace

} // namespace tvx::cli
