// Feeds arbitrary bytes to the BOA reader: OpenRead, then ReadFrame and ReadFrameTo to the end,
// then CountFrames on a second pass, then the runs alone without the picture (as thumbnails read
// them) on a third, where every run handed out must lie inside the picture. Errors are fine;
// crashes, overflows and hangs are not. The reader keeps the toolset's own picture limit, so every
// size it accepts is tried.

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int pass = 0; pass < 3; ++pass) {
        tvx::ConstMemoryStream stream(data, size);
        tvx::TBOA boa;
        boa.SetStream(&stream);
        try {
            if (pass == 2) {
                boa.OpenRead(tvx::TBOA::TBOAPicture::Skipped);
                const std::uint64_t pixels = std::uint64_t(boa.Width()) * boa.Height();
                const auto check = [&](std::uint64_t start, const std::uint8_t*, std::size_t n) {
                    if (start > pixels || n > pixels - start) std::abort();
                };
                for (int frame = 0; frame < 10000; ++frame)
                    if (boa.ReadFrameRuns(check) < 0) break;
                continue;
            }
            boa.OpenRead();
            if (pass == 0) {
                // A second picture for ReadFrameTo only where it is small: two pictures at the
                // limit would pass libFuzzer's memory limit, and one already tries the sizes.
                const bool small = std::uint64_t(boa.Width()) * boa.Height() <= (1u << 24);
                tvx::Bitmap target(small ? boa.Width() : 0, small ? boa.Height() : 0);
                for (int frame = 0; frame < 10000; ++frame) {
                    const std::int64_t index =
                        frame % 2 || !small ? boa.ReadFrame() : boa.ReadFrameTo(target);
                    if (index < 0) break;
                }
            } else {
                boa.CountFrames();
            }
        } catch (const tvx::Error&) {
        }
    }
    return 0;
}
