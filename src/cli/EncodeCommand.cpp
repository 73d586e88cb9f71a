/*
 * Registers the encode command, which reads raw 24-bit frames of one fixed size and writes either
 * a BOA video or a single RPS picture, chosen by the output's extension. runEncode parses the
 * size, rejects pictures over the limit and opens the input. It then hands off to encodeBoa or
 * encodeRps, which each check their own options and write the file.
 */
#include "Args.h"
#include "Command.h"
#include "RawFrames.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/formats/TRPSImage.h"
#include "core/image/PictureLimit.h"
#include "core/io/AtomicFile.h"

namespace tvx::cli {

namespace {

void encodeBoa(const Args& parsed, Stream& input, int width, int height, const std::string& path) {
    // Without the options the interval is 100 and the level 9. The interval's upper bound of
    // 0x7FFFFFFF keeps the later cast to int32 exact.
    const long interval =
        parseInteger(parsed.value("--interval").value_or("100"), 1, 0x7FFFFFFF, "Interval");
    const long level = parseInteger(parsed.value("--level").value_or("9"), 0, 9, "Level");
    std::string title = parsed.value("--title").value_or("");
    // The title is checked before the output file is created, so a long title fails before
    // anything is written.
    if (title.size() > TBOA::MaxTitleLength)
        throw UsageError{"The title may have at most 1000 characters"};

    // commit is reached only after every frame is written and CloseWrite returns; an exception on
    // the way skips it.
    AtomicFile file(path);
    TBOA boa;
    boa.SetWidth(std::uint16_t(width));
    boa.SetHeight(std::uint16_t(height));
    boa.SetInterval(std::int32_t(interval));
    boa.SetTitle(std::move(title));
    boa.SetZlibLevel(int(level));
    // Screen tuning stays on unless --exact-level is given, which switches to zlib's own match
    // search.
    boa.SetScreenTuning(!parsed.has("--exact-level"));
    boa.SetStream(&file.stream());
    boa.OpenWrite();
    Bitmap picture;
    // One Bitmap is reused for every frame; readRawFrame returns false once the input has no
    // further frame.
    while (readRawFrame(input, width, height, picture))
        boa.WriteFrame(picture);
    boa.CloseWrite();
    file.commit();
}

// A picture holds one frame: the input must have exactly one.
void encodeRps(const Args& parsed, Stream& input, int width, int height, const std::string& path) {
    // Options that apply only to videos are rejected rather than silently ignored.
    for (const char* option : {"--interval", "--title", "--level"})
        if (parsed.value(option))
            throw UsageError{std::string(option) + " applies to .boa files only"};
    if (parsed.has("--exact-level")) throw UsageError{"--exact-level applies to .boa files only"};
    Bitmap picture;
    if (!readRawFrame(input, width, height, picture)) throw Error("The input holds no frame");
    std::uint8_t more;
    // Any byte left after the first frame, whether a whole second frame or a fragment, makes the
    // input invalid for a picture.
    if (input.read(&more, 1) != 0)
        throw Error("An RPS picture holds one frame, but the input has more");

    TRPSImage image;
    image.Assign(picture);
    ReplaceFile(path, [&](Stream& file) { image.SaveToStream(file); });
}

int runEncode(const std::vector<std::string>& args) {
    Args parsed(args, {"--size", "--interval", "--title", "--level", "-i", "--input"},
                {"--exact-level"});
    const std::string& path = boaOrRpsFile(parsed);
    if (!parsed.value("--size")) throw UsageError{"--size WxH is required"};
    int width = 0, height = 0;
    parseSize(*parsed.value("--size"), width, height);
    // Refused before any input is read: no reader would open what it wrote.
    if (!fitsPictureLimit(width, height)) throw Error(PictureTooLargeText);

    // -i is preferred over --input when both are present.
    auto input = openInput(parsed.value("-i") ? parsed.value("-i") : parsed.value("--input"));
    if (lowerExtension(path) == ".rps")
        encodeRps(parsed, *input, width, height, path);
    else
        encodeBoa(parsed, *input, width, height, path);
    return 0;
}

const Command::Registrar registrar{{
    "encode",
    "make a video or a picture from raw 24-bit frames",
    "Usage: tvx encode --size WxH [--interval MS] [--title TEXT] [--level 0-9] [--exact-level]\n"
    "                  [-i RAW] OUT.boa\n"
    "       tvx encode --size WxH [-i RAW] OUT.rps\n\n"
    "Reads raw frames of WxH 24-bit pixels (blue, green, red; rows top to bottom; no padding)\n"
    "from RAW or standard input. For OUT.boa it writes them as a BOA video, one frame each. The\n"
    "interval is 100 ms and the zlib level 9 unless given. Level 9 searches matches the way the\n"
    "recorder does (a shorter chain than zlib's own level 9); --exact-level uses zlib's.\n"
    "For OUT.rps the input must hold exactly one frame, written as an RPS picture.\n"
    "Pictures of more than 2^28 pixels (16384x16384) are refused, as every reader refuses them.\n"
    "For example:\n"
    "  ffmpeg -i in.mp4 -f rawvideo -pix_fmt bgr24 - | tvx encode --size 640x480 out.boa\n"
    "  ffmpeg -i shot.png -f rawvideo -pix_fmt bgr24 - | tvx encode --size 1920x1080 shot.rps\n",
    runEncode,
}};

} // namespace

} // namespace tvx::cli
