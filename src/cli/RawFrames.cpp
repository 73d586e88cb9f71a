#include "RawFrames.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"

#include <unistd.h>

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

bool readRawFrame(Stream& input, Bitmap& picture) {
    const std::size_t got = input.readSome(picture.data(), picture.byteSize());
    if (got == 0 && picture.byteSize() != 0) return false;
    if (got != picture.byteSize())
        throw Error("The input ends inside a frame: " + std::to_string(got) + " of " +
                    std::to_string(picture.byteSize()) + " bytes");
    return true;
}

} // namespace tvx::cli
