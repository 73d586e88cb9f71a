// A BOA writer flushed at a frame boundary and then cut off (a crash, a full disk) leaves data
// that today's reader decodes up to the flush, wherever after it the data ends.

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

Bitmap frameNumber(int n) {
    Bitmap picture(16, 8, 0xFF);
    for (int x = 0; x <= n; ++x)
        picture.setRgb(x, n % 8, 0x102030u * std::uint32_t(n + 1));
    return picture;
}

TEST(TBOAFlush, ACutOffStreamDecodesUpToTheLastFlush) {
    MemoryStream out;
    TBOA writer;
    writer.SetWidth(16);
    writer.SetHeight(8);
    writer.SetStream(&out);
    writer.OpenWrite();
    for (int n = 0; n < 3; ++n)
        writer.WriteFrame(frameNumber(n));
    writer.FlushWrite();
    const std::size_t flushed = out.bytes().size();
    for (int n = 3; n < 6; ++n)
        writer.WriteFrame(frameNumber(n));
    writer.FlushWrite();
    // Cut anywhere in the data of the later frames.
    for (std::size_t cut = flushed; cut <= out.bytes().size(); ++cut) {
        MemoryStream in(std::vector<std::uint8_t>(out.bytes().begin(),
                                                  out.bytes().begin() + std::ptrdiff_t(cut)));
        TBOA reader;
        reader.SetStream(&in);
        reader.OpenRead();
        int frames = 0;
        while (reader.ReadFrame() >= 0) {
            if (frames < 3 || cut == out.bytes().size()) {
                EXPECT_TRUE(reader.Bitmap() == frameNumber(frames)) << cut;
            }
            ++frames;
        }
        EXPECT_GE(frames, 3) << cut;
        if (cut == out.bytes().size()) {
            EXPECT_EQ(frames, 6);
        }
    }
    writer.CloseWrite();
    EXPECT_THROW(writer.FlushWrite(), Error);
}

} // namespace
