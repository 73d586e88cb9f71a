// Feeds arbitrary bytes to the RPS reader. Errors are fine; crashes, overflows and hangs are not.
// A picture that loads must save and load again to the same pixels.

#include "core/formats/ERPSError.h"
#include "core/io/MemoryStream.h"
#include "core/formats/TRPSImage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tvx::ConstMemoryStream stream(data, size);
    tvx::TRPSImage image; // at the toolset's own picture limit: every size a load accepts
    int reports = 0;
    image.OnProgress = [&reports](const tvx::GraphicProgress& p) {
        if (p.percent < 0 || p.percent > 100) __builtin_trap();
        ++reports;
    };
    try {
        image.LoadFromStream(stream);
    } catch (const tvx::Error&) {
        return 0;
    }
    tvx::MemoryStream saved;
    image.SaveToStream(saved);
    saved.setPosition(0);
    tvx::TRPSImage again;
    again.LoadFromStream(saved);
    if (!(again.Bitmap() == image.Bitmap()) || saved.position() != saved.size()) __builtin_trap();
    return 0;
}
