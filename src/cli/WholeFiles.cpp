#include "WholeFiles.h"

#include "core/Error.h"
#include "core/io/FileStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tvx::cli {

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
    FileStream file(path, FileStream::Mode::OpenRead);
    std::string text(maxBytes + 1, '\0');
    text.resize(file.readSome(text.data(), text.size()));
    if (text.size() > maxBytes)
        throw Error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    return text;
}

void writeWholeFile(const std::string& path, const std::function<void(Stream&)>& write) {
    const std::string partial = path + ".partial-" + std::to_string(::getpid());
    try {
        {
            FileStream file(partial, FileStream::Mode::CreateExclusive);
            write(file);
        }
        if (std::rename(partial.c_str(), path.c_str()) != 0)
            throw Error("Cannot create file \"" + path + "\". " + std::strerror(errno));
    } catch (...) {
        std::remove(partial.c_str());
        throw;
    }
}

} // namespace tvx::cli
