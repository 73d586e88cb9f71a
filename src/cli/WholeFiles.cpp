/*
 * Reads a named file with one readSome into a buffer one byte larger than allowed, so a file over
 * maxBytes is found without reading all of it.
 */
#include "WholeFiles.h"

#include "core/Error.h"
#include "core/io/FileStream.h"

namespace tvx::cli {

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
    FileStream file(path, FileStream::Mode::OpenRead);
    // For maxBytes 4096 up to 4097 bytes are read, and 4097 means too large.
    std::string text(maxBytes + 1, '\0');
    text.resize(file.readSome(text.data(), text.size()));
    if (text.size() > maxBytes)
        throw Error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    return text;
}

} // namespace tvx::cli
