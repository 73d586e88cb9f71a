// Feeds arbitrary bytes to the bitmap reader. Errors are fine; crashes, overflows and hangs are
// not, and a picture that loads must be no larger than the pixels the input can hold.

#include "core/Error.h"
#include "core/image/BmpReader.h"
#include "core/io/MemoryStream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tvx::ConstMemoryStream stream(data, size);
    try {
        const tvx::Bitmap picture = tvx::readBmp(stream);
        // Every pixel came from at least 3 bytes of the input.
        if (picture.isEmpty() || picture.pixelCount() > size / 3) __builtin_trap();
    } catch (const tvx::Error&) {
    }
    return 0;
}
