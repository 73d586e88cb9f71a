// Feeds arbitrary bytes to the RPS reader, at the toolset's own picture limit: every size a load
// accepts. Errors are fine; crashes, overflows and hangs are not. A picture that loads must save
// and load again to the same pixels, with progress percentages from 0 to 100.

#include "core/formats/ERPSError.h"
#include "core/formats/TRPSImage.h"
#include "core/io/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Reporting progress after every row, and the round trip, cost time per row: a picture of
    // millions of rows (a few bytes can ask for one) is only loaded, to keep each input quick.
    std::int32_t header[2] = {0, 0}; // width and height, little-endian as the host
    if (size) std::memcpy(header, data, std::min(size, sizeof header));
    const bool small = std::int64_t(header[0]) * header[1] <= (1 << 20);

    tvx::ConstMemoryStream stream(data, size);
    tvx::TRPSImage image;
    if (small) {
        image.OnProgress = [](const tvx::GraphicProgress& p) {
            if (p.percent < 0 || p.percent > 100) __builtin_trap();
        };
    }
    try {
        image.LoadFromStream(stream);
    } catch (const tvx::Error&) {
        return 0;
    }
    if (!small) return 0;
    tvx::MemoryStream saved;
    image.SaveToStream(saved);
    saved.setPosition(0);
    tvx::TRPSImage again;
    again.LoadFromStream(saved);
    if (!(again.Bitmap() == image.Bitmap()) || saved.position() != saved.size()) __builtin_trap();
    return 0;
}
