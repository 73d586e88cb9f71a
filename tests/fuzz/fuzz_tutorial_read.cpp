// Feeds arbitrary bytes to the tutorial file reader, then reads its parts the way the player does:
// through part streams sharing one source, in turns, and the two animations through TBOA.
// Every byte a part stream gives must be the byte at that place of the file.

#include "core/Error.h"
#include "core/io/MemoryStream.h"
#include "core/formats/TBOA.h"
#include "core/formats/TutorialFile.h"

#include <cstdint>
#include <cstring>

namespace {

// Reads a few bytes from the part and checks them against the input.
bool readChecked(tvx::TPartStream& part, const std::uint8_t* data, std::size_t count) {
    std::uint8_t buffer[7];
    const std::int64_t at = part.position();
    const std::size_t got = part.read(buffer, count);
    if (got > count || at + std::int64_t(got) > part.size() ||
        std::memcmp(buffer, data + part.start() + at, got) != 0)
        __builtin_trap();
    return got > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tvx::ConstMemoryStream source(data, size);
    try {
        tvx::TutorialFile file(source);
        tvx::TPartStream* parts[] = {&file.Screen(), &file.Mouse(), &file.Track()};
        for (auto* part : parts)
            if (part->start() < 0 || part->start() + part->size() > std::int64_t(size))
                __builtin_trap();
        for (bool more = true; more;) {
            more = false;
            for (std::size_t i = 0; i < 3; ++i)
                more = readChecked(*parts[i], data, 3 + i * 2) || more;
        }
        parts[0]->seek(-5, tvx::SeekOrigin::Begin);
        parts[1]->seek(3, tvx::SeekOrigin::End);
        if (parts[0]->position() != 0 || parts[1]->position() != parts[1]->size()) __builtin_trap();
        file.ReadTrack();

        tvx::TBOA screen, mouse;
        screen.SetStream(parts[0]);
        mouse.SetStream(parts[1]);
        parts[0]->setPosition(0);
        parts[1]->setPosition(0);
        screen.OpenRead();
        mouse.OpenRead();
        for (int frame = 0; frame < 64; ++frame)
            if (screen.ReadFrame() < 0 && mouse.ReadFrame() < 0) break;
    } catch (const tvx::Error&) {
    }
    return 0;
}
