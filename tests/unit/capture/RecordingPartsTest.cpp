// The pieces of a recording that need no screen: the frame clock, the queued frames' changed
// rows, and the fitting of a frame whose scaling failed.

#include "capture/FitPicture.h"
#include "capture/FrameClock.h"
#include "capture/QueuedFrame.h"
#include "core/Error.h"

#include "support/TestScreen.h"

#include <gtest/gtest.h>

using namespace tvx;
using namespace std::chrono_literals;
using tvx::test::pattern;

namespace {

TEST(FrameClock, CountsTheWholeIntervalsElapsed) {
    const FrameClock::Clock::time_point start{};
    const FrameClock clock(start, 100ms);
    struct Case {
        std::chrono::microseconds elapsed;
        std::int64_t due;
    } cases[] = {
        {-5000us, 0},  {0us, 0},      {99999us, 0},  {100000us, 1}, {150000us, 1},
        {199999us, 1}, {200000us, 2}, {600000us, 6}, {690000us, 6}, {3600000000us, 36000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clock.framesDue(start + c.elapsed), c.due) << c.elapsed.count();
    EXPECT_EQ(clock.frameTime(3), start + 300ms);
}

// A picture goes through its changed rows and back unchanged, however its rows changed.
TEST(QueuedFrame, KeepsOnlyTheChangedRowsAndRebuildsThePicture) {
    const int width = 7, height = 9;
    FrameRows rows(width, height);
    Bitmap rebuilt(width, height, 0xFF);
    Bitmap picture(width, height, 0xFF);

    // Unchanged from the white start: nothing is kept.
    QueuedFrame frame = rows.changedRows(picture);
    EXPECT_TRUE(frame.bands.empty());
    EXPECT_TRUE(frame.pixels.empty());

    picture = pattern(width, height, 3);
    frame = rows.changedRows(picture);
    ASSERT_EQ(frame.bands.size(), 1u);
    EXPECT_EQ(frame.pixels.size(), picture.byteSize());
    ApplyQueuedFrame(frame, rebuilt);
    EXPECT_TRUE(rebuilt == picture);

    // One pixel in the first row, two neighbouring rows and the last row: three bands.
    picture.setRgb(6, 0, 0x123456);
    picture.setRgb(0, 4, 0x010203);
    picture.setRgb(3, 5, 0x040506);
    picture.setRgb(2, 8, 0x070809);
    frame = rows.changedRows(picture);
    ASSERT_EQ(frame.bands.size(), 3u);
    EXPECT_EQ(frame.bands[0].top, 0);
    EXPECT_EQ(frame.bands[0].rows, 1);
    EXPECT_EQ(frame.bands[1].top, 4);
    EXPECT_EQ(frame.bands[1].rows, 2);
    EXPECT_EQ(frame.bands[2].top, 8);
    EXPECT_EQ(frame.pixels.size(), 4 * picture.stride());
    ApplyQueuedFrame(frame, rebuilt);
    EXPECT_TRUE(rebuilt == picture);

    EXPECT_THROW(rows.changedRows(Bitmap(width + 1, height)), Error);
}

TEST(FitPicture, CutsOrPadsKeepingTheTopLeft) {
    const Bitmap source = pattern(5, 4, 7);
    struct Case {
        int width, height;
    } cases[] = {{5, 4}, {3, 2}, {8, 6}, {3, 6}, {8, 2}};
    for (const Case& c : cases) {
        Bitmap picture = source;
        FitPicture(picture, c.width, c.height);
        ASSERT_EQ(picture.width(), c.width);
        ASSERT_EQ(picture.height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(picture.rgb(x, y), x < 5 && y < 4 ? source.rgb(x, y) : 0u)
                    << c.width << "x" << c.height << " at " << x << "," << y;
    }
}

} // namespace
