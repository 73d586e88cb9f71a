#include "Args.h"
#include "Command.h"
#include "RawFrames.h"

#include "core/Error.h"
#include "core/FileStream.h"
#include "core/TBOA.h"

namespace tvx::cli {

namespace {

int runEncode(const std::vector<std::string>& args) {
    Args parsed(args, {"--size", "--interval", "--title", "--level", "-i", "--input"},
                {"--exact-level"});
    if (parsed.positionals().size() != 1)
        throw UsageError{"Name one output .boa file"};
    if (!parsed.value("--size"))
        throw UsageError{"--size WxH is required"};
    int width = 0, height = 0;
    parseSize(*parsed.value("--size"), width, height);
    const long interval =
        parseInteger(parsed.value("--interval").value_or("100"), 1, 0x7FFFFFFF, "Interval");
    const long level = parseInteger(parsed.value("--level").value_or("9"), 0, 9, "Level");
    std::string title = parsed.value("--title").value_or("");
    if (title.size() > TBOA::MaxTitleLength)
        throw UsageError{"The title may have at most 1000 characters"};

    auto input = openInput(parsed.value("-i") ? parsed.value("-i") : parsed.value("--input"));
    FileStream file(parsed.positionals()[0], FileStream::Mode::Create);
    TBOA boa;
    boa.SetWidth(std::uint16_t(width));
    boa.SetHeight(std::uint16_t(height));
    boa.SetInterval(std::int32_t(interval));
    boa.SetTitle(std::move(title));
    boa.SetZlibLevel(int(level));
    boa.SetScreenTuning(!parsed.has("--exact-level"));
    boa.SetStream(&file);
    boa.OpenWrite();
    Bitmap picture(width, height);
    while (readRawFrame(*input, picture))
        boa.WriteFrame(picture);
    boa.CloseWrite();
    return 0;
}

const Command::Registrar registrar{{
    "encode",
    "make a video from raw 24-bit frames",
    "Usage: tvx encode --size WxH [--interval MS] [--title TEXT] [--level 0-9] [--exact-level]\n"
    "                  [-i RAW] OUT.boa\n\n"
    "Reads raw frames of WxH 24-bit pixels (blue, green, red; rows top to bottom; no padding)\n"
    "from RAW or standard input and writes them as a BOA video, one frame each. The interval\n"
    "is 100 ms and the zlib level 9 unless given. Level 9 searches matches the way the\n"
    "recorder does (a shorter chain than zlib's own level 9); --exact-level uses zlib's.\n"
    "For example:\n"
    "  ffmpeg -i in.mp4 -f rawvideo -pix_fmt bgr24 - | tvx encode --size 640x480 out.boa\n",
    runEncode,
}};

} // namespace

} // namespace tvx::cli
