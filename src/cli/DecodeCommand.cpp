#include "Args.h"
#include "Command.h"
#include "RawFrames.h"

#include "core/FileStream.h"
#include "core/TBOA.h"

namespace tvx::cli {

namespace {

int runDecode(const std::vector<std::string>& args) {
    Args parsed(args, {"-o", "--output"});
    if (parsed.positionals().size() != 1)
        throw UsageError{"Name one .boa file"};
    FileStream file(parsed.positionals()[0], FileStream::Mode::OpenRead);
    auto output = openOutput(parsed.value("-o") ? parsed.value("-o") : parsed.value("--output"));

    TBOA boa;
    boa.SetStream(&file);
    boa.OpenRead();
    while (boa.ReadFrame() >= 0)
        output->writeBuffer(boa.Bitmap().data(), boa.Bitmap().byteSize());
    boa.CloseRead();
    return 0;
}

const Command::Registrar registrar{{
    "decode",
    "write every frame of a video as raw 24-bit pixels",
    "Usage: tvx decode FILE.boa [-o OUT]\n\n"
    "Writes every frame the player would show, one after another, as raw 24-bit pixels (blue,\n"
    "green, red; rows top to bottom; no padding) to OUT or standard output. For example:\n"
    "  tvx decode a.boa | ffmpeg -f rawvideo -pix_fmt bgr24 -s 640x480 -i - a.mp4\n",
    runDecode,
}};

} // namespace

} // namespace tvx::cli
