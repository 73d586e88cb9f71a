#include "InfoFormat.h"

#include "core/io/FileStream.h"
#include "core/formats/TRPSImage.h"

namespace tvx::cli {

namespace {

// The picture is loaded whole, so that `changes` counts the change points the programs apply.
InfoLines describeRps(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    TRPSImage image;
    image.LoadFromStream(file);
    return {
        {"format", "RPS"},
        {"width", std::to_string(image.Width())},
        {"height", std::to_string(image.Height())},
        {"changes", std::to_string(image.ChangeCount())},
    };
}

const InfoFormat::Registrar registrar{{".rps", describeRps}};

} // namespace

} // namespace tvx::cli
