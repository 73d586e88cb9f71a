/*
 * Helpers for the command line's file handling: opening an input path or standard input, writing
 * through a replacing file or standard output, checking the one .boa or .rps name, and reading
 * fixed-size raw frames from a stream. readRawFrame reads straight into a picture that already has
 * the frame's size; otherwise it collects bytes in a buffer that grows, and the buffer becomes the
 * picture only once a whole frame has come.
 */
#include "RawFrames.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace tvx::cli {

std::unique_ptr<FileStream> openInput(const std::optional<std::string>& path) {
    if (!path || *path == "-")
        return std::make_unique<FileStream>(FileStream::borrow(STDIN_FILENO, "standard input"));
    return std::make_unique<FileStream>(*path, FileStream::Mode::OpenRead);
}

void writeOutput(const std::optional<std::string>& path,
                 const std::function<void(Stream&)>& write) {
    if (!path || *path == "-") {
        FileStream out = FileStream::borrow(STDOUT_FILENO, "standard output");
        write(out);
        return;
    }
    ReplaceFile(*path, write);
}

const std::string& boaOrRpsFile(const Args& parsed) {
    const auto& names = parsed.positionals();
    if (names.size() != 1 ||
        (lowerExtension(names[0]) != ".boa" && lowerExtension(names[0]) != ".rps"))
        throw UsageError{"Name one .boa or .rps file"};
    return names[0];
}

bool readRawFrame(Stream& input, int width, int height, Bitmap& picture) {
    // Computed in size_t so that large sizes cannot overflow int: 1920 x 1080 x 3 bytes per pixel
    // gives 6220800.
    const std::size_t size = std::size_t(width) * std::size_t(height) * Bitmap::BytesPerPixel;
    std::size_t got = 0;
    if (picture.width() == width && picture.height() == height) {
        got = input.readSome(picture.data(), size);
    } else {
        std::vector<std::uint8_t> bytes;
        while (got < size) {
            // Capacity starts at 64 KiB and then doubles what has arrived, capped at size: for
            // 6220800 it runs 65536, 131072, 262144 and so on, up to 6220800.
            const std::size_t capacity = std::min(size, std::max<std::size_t>(64 * 1024, 2 * got));
            bytes.reserve(capacity);
            bytes.resize(capacity);
            const std::size_t n = input.readSome(bytes.data() + got, capacity - got);
            got += n;
            // A read that leaves the buffer short ends the loop, so a short input never grows the
            // buffer further.
            if (got < capacity) break;
        }
        // Only a complete frame replaces picture; after a partial read picture is left as it was.
        if (got == size) picture = Bitmap::adopt(width, height, std::move(bytes));
    }
    // No bytes at all at the start of a frame is a clean end; a zero-size frame always counts as
    // read.
    if (got == 0 && size != 0) return false;
    if (got != size)
        throw Error("The input ends inside a frame: " + std::to_string(got) + " of " +
                    std::to_string(size) + " bytes");
    return true;
}

} // namespace tvx::cli
