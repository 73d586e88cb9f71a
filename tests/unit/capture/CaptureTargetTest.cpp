#include "capture/CaptureTarget.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

TEST(CaptureTarget, AroundMouseAreaIsCentredAndKeptOnTheScreen) {
    const Rect screen{0, 0, 1024, 768};
    struct Case {
        Point cursor;
        Point size;
        Rect screen;
        Rect expected;
    } cases[] = {
        {{5, 5}, {200, 100}, screen, {0, 0, 200, 100}},
        {{1020, 760}, {200, 100}, screen, {824, 668, 1024, 768}},
        {{512, 384}, {200, 100}, screen, {412, 334, 612, 434}},
        {{512, 384}, {201, 101}, screen, {412, 334, 613, 435}}, // odd: the cursor at W div 2
        {{1023, 0}, {1, 1}, screen, {1023, 0, 1024, 1}},
        // Larger than the screen: pushed left past 0, then back to 0.
        {{500, 500}, {2000, 1000}, screen, {0, 0, 2000, 1000}},
        // A primary screen that does not start at the origin.
        {{1930, 10}, {100, 100}, {1920, 0, 3200, 1024}, {1920, 0, 2020, 100}},
        {{3190, 1020}, {100, 100}, {1920, 0, 3200, 1024}, {3100, 924, 3200, 1024}},
        // Cursor off the screen (another monitor): the area still lands on the primary one.
        {{-500, 900}, {100, 100}, screen, {0, 668, 100, 768}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aroundMouseRect(c.cursor, c.size, c.screen), c.expected)
            << c.cursor.X << "," << c.cursor.Y << " " << c.size.X << "x" << c.size.Y;
}

} // namespace
