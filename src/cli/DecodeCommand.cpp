/*
 * Registers the decode command, which writes the decoded pixels of a BOA video or an RPS picture
 * to a file or standard output. boaOrRpsFile picks the input, which is opened once. The callback
 * given to writeOutput then chooses by extension between decoding one RPS image and looping over
 * the BOA frames.
 */
#include "Args.h"
#include "Command.h"
#include "RawFrames.h"

#include "core/io/FileStream.h"
#include "core/formats/TBOA.h"
#include "core/formats/TRPSImage.h"

namespace tvx::cli {

namespace {

int runDecode(const std::vector<std::string>& args) {
    Args parsed(args, {"-o", "--output"});
    const std::string& path = boaOrRpsFile(parsed);
    FileStream file(path, FileStream::Mode::OpenRead);
    // -o wins when both spellings are given; with neither, the empty optional goes to writeOutput.
    const auto outputPath = parsed.value("-o") ? parsed.value("-o") : parsed.value("--output");
    writeOutput(outputPath, [&](Stream& output) {
        if (lowerExtension(path) == ".rps") {
            TRPSImage image;
            image.LoadFromStream(file);
            output.writeBuffer(image.Bitmap().data(), image.Bitmap().byteSize());
            return;
        }
        TBOA boa;
        // The stream must be set before OpenRead. ReadFrame returning a negative value ends the
        // loop. Frames are written back to back with no separator, so a reader needs the size to
        // split them.
        boa.SetStream(&file);
        boa.OpenRead();
        while (boa.ReadFrame() >= 0)
            output.writeBuffer(boa.Bitmap().data(), boa.Bitmap().byteSize());
        boa.CloseRead();
    });
    return 0;
}

const Command::Registrar registrar{{
    "decode",
    "write every frame of a video, or a picture, as raw 24-bit pixels",
    "Usage: tvx decode FILE.boa|FILE.rps [-o OUT]\n\n"
    "Writes every frame the player would show, one after another, or the one picture of an RPS\n"
    "file, as raw 24-bit pixels (blue, green, red; rows top to bottom; no padding) to OUT or\n"
    "standard output; `tvx info` gives the size. For example:\n"
    "  tvx decode a.boa | ffmpeg -f rawvideo -pix_fmt bgr24 -s 640x480 -i - a.mp4\n",
    runDecode,
}};

} // namespace

} // namespace tvx::cli
