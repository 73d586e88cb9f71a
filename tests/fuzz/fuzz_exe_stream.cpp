// Feeds arbitrary bytes, as a file, to TExeStream and the window layout record reader. Read-only:
// the data area must lie inside the file and read back as its bytes. Writable: after a few
// writes the file must carry a trailer that a read-only stream accepts, over the bytes written.

#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/formats/TExeStream.h"
#include "core/formats/WindowLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& scratchFile() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/tvx-fuzz-exe-" +
               std::to_string(::getpid());
    }();
    return path;
}

void writeFile(const std::uint8_t* data, std::size_t size) {
    tvx::FileStream file(scratchFile(), tvx::FileStream::Mode::Create);
    file.writeBuffer(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(data, size);
    try {
        tvx::TExeStream stream(scratchFile(), tvx::TExeStream::Access::ReadOnly);
        if (stream.base() < 0 || stream.base() + stream.size() + 8 != std::int64_t(size))
            __builtin_trap();
        std::vector<std::uint8_t> area(std::size_t(stream.size()) + 1);
        if (stream.readSome(area.data(), area.size()) != std::size_t(stream.size()) ||
            std::memcmp(area.data(), data + stream.base(), std::size_t(stream.size())) != 0)
            __builtin_trap();
        stream.setPosition(0);
        tvx::WindowLayout::Read(stream);
    } catch (const tvx::Error&) {
    }

    // Writes at places taken from the input's first bytes.
    const std::int64_t at = size > 0 ? data[0] % 16 : 0;
    const std::size_t count = size > 1 ? data[1] % 24 : 0;
    const std::size_t written = std::min(count, size);
    std::int64_t where = 0, end = 0;
    {
        tvx::TExeStream stream(scratchFile(), tvx::TExeStream::Access::ReadWrite);
        where = stream.seek(at, tvx::SeekOrigin::Begin);
        stream.writeBuffer(data, written);
        end = stream.size();
    }
    tvx::TExeStream check(scratchFile(), tvx::TExeStream::Access::ReadOnly);
    std::uint8_t back[24];
    check.setPosition(where);
    if (check.size() != end || check.readSome(back, written) != written ||
        std::memcmp(back, data, written) != 0)
        __builtin_trap();
    ::unlink(scratchFile().c_str());
    return 0;
}
