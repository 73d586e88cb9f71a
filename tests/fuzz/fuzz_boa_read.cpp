// Feeds arbitrary bytes to the BOA reader: OpenRead, then ReadFrame and ReadFrameTo to the end,
// then CountFrames on a second pass. Errors are fine; crashes, overflows and hangs are not.

#include "core/Error.h"
#include "core/io/MemoryStream.h"
#include "core/formats/TBOA.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int pass = 0; pass < 2; ++pass) {
        tvx::ConstMemoryStream stream(data, size);
        tvx::TBOA boa; // at the toolset's own picture limit: every size a reader accepts
        boa.SetStream(&stream);
        try {
            boa.OpenRead();
            if (pass == 0) {
                tvx::Bitmap target(boa.Width(), boa.Height());
                for (int frame = 0; frame < 10000; ++frame) {
                    const std::int64_t index =
                        frame % 2 ? boa.ReadFrame() : boa.ReadFrameTo(target);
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
