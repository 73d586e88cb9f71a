// Feeds arbitrary bytes to the BOA reader: OpenRead, then ReadFrame and ReadFrameTo to the end,
// then CountFrames on a second pass. Errors are fine; crashes, overflows and hangs are not. The
// reader keeps the toolset's own picture limit, so every size it accepts is tried.

#include "core/Error.h"
#include "core/io/MemoryStream.h"
#include "core/formats/TBOA.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int pass = 0; pass < 2; ++pass) {
        tvx::ConstMemoryStream stream(data, size);
        tvx::TBOA boa;
        boa.SetStream(&stream);
        try {
            boa.OpenRead();
            if (pass == 0) {
                // A second picture for ReadFrameTo only where it is small: two pictures at the
                // limit would pass libFuzzer's memory limit, and one already tries the sizes.
                const bool small = std::uint64_t(boa.Width()) * boa.Height() <= (1u << 24);
                tvx::Bitmap target(small ? boa.Width() : 0, small ? boa.Height() : 0);
                for (int frame = 0; frame < 10000; ++frame) {
                    const std::int64_t index =
                        frame % 2 || !small ? boa.ReadFrame() : boa.ReadFrameTo(target);
                    if (index < 0)
                        break;
                }
            } else {
                boa.CountFrames();
            }
        } catch (const tvx::Error&) {
        }
    }
    return 0;
}
