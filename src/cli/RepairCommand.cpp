/*
 * Implements `tvx repair`: every frame of a damaged .boa that can still be read is copied into a
 * new video written through an AtomicFile, with the input's width, height, interval and title at
 * the best compression. Reading ends at the first negative frame index or the first Error; the
 * frames read before it are kept and the cause is reported on standard error. OUT is replaced only
 * by commit, after the writer has closed its file.
 */
#include "Args.h"
#include "Command.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/io/AtomicFile.h"
#include "core/text/TerminalText.h"

#include <iostream>
#include <optional>

namespace tvx::cli {

namespace {

int runRepair(const std::vector<std::string>& args) {
    Args parsed(args, {});
    if (parsed.positionals().size() != 2) throw UsageError{"Give the damaged file and the new one"};
    const std::string& inPath = parsed.positionals()[0];
    const std::string& outPath = parsed.positionals()[1];
    // An empty optional means the path could not be opened as a regular file.
    std::optional<FileStream> in = OpenRegularFile(inPath);
    if (!in) throw Error("Cannot open file \"" + inPath + "\". No such file or directory");

    TBOA reader;
    reader.SetStream(&*in);
    // An Error thrown here is not caught, so nothing is committed and OUT is left untouched.
    reader.OpenRead(); // a file without a whole header holds nothing to save

    std::int32_t frames = 0;
    std::string stoppedBy;
    // Declared before the writer's scope so that the writer is closed and destroyed before commit.
    AtomicFile out(outPath);
    {
        TBOA writer;
        writer.SetWidth(reader.Width());
        writer.SetHeight(reader.Height());
        writer.SetInterval(reader.Interval());
        writer.SetTitle(reader.Title());
        writer.SetCompressionLevel(TBOA::TCompressionLevel::Best);
        writer.SetStream(&out.stream());
        writer.OpenWrite();
        // Each frame read, the last one cut off included, is written whole; damage ends the
        // reading, and what came before it is kept.
        for (;;) {
            std::int32_t index = -1;
            // Only Error is caught; any other exception leaves the loop uncommitted.
            try {
                index = reader.ReadFrame();
            } catch (const Error& error) {
                stoppedBy = error.what();
            }
            // Both a clean end and a caught error leave index negative.
            if (index < 0) break;
            writer.WriteFrame(reader.Bitmap());
            ++frames;
        }
        writer.CloseWrite();
    }
    // Reached only when every step above succeeded; an earlier exception skips it.
    out.commit();
    if (!stoppedBy.empty())
        std::cerr << TerminalMessage("Stopped at frame " + std::to_string(frames) + ": " +
                                     stoppedBy)
                  << "\n";
    // One frame prints "1 frame"; any other count, zero included, prints "frames".
    std::cout << frames << (frames == 1 ? " frame" : " frames") << "\n";
    return 0;
}

const Command::Registrar registrar{{
    "repair",
    "complete a video whose recording was cut off",
    "Usage: tvx repair IN.boa OUT.boa\n\n"
    "Reads every frame of IN that can be read (a recording cut off by a crash or a full disk\n"
    "ends early, damaged data ends the reading) and writes them as a complete video to OUT,\n"
    "with IN's size, interval and title; prints the number of frames. OUT is replaced only by\n"
    "the complete new file, so it may be IN itself.\n",
    runRepair,
}};

} // namespace

} // namespace tvx::cli
