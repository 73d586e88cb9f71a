#include "core/image/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace tvx;

namespace {

// The camera window, and a 1280x800 primary screen whose bottom 24 rows hold the tray.
constexpr Size Camera{341, 244};
constexpr Rect Primary{0, 0, 1280, 776};

TEST(WindowPlacement, RestoresWhatShowsAndMovesWhatDoesNot) {
    // Second monitors: a larger one to the right, a shorter one to the right, one to the left
    // (negative coordinates).
    const Rect right{1280, 0, 3200, 1080};
    const Rect rightShort{1280, 0, 2304, 600};
    const Rect left{-1024, 0, 0, 768};
    // The first work area of each case is the primary screen's.
    struct Case {
        const char* name;
        Point stored;
        Size size;
        std::vector<Rect> areas;
        Point expected;
    } cases[] = {
        {"fully on", {319, 240}, Camera, {Primary}, {319, 240}},
        {"in the corner exactly", {939, 532}, Camera, {Primary}, {939, 532}},
        // Less than half of it past an edge: left where the user put it.
        {"a little off the right", {1000, 240}, Camera, {Primary}, {1000, 240}},
        {"a little off the bottom", {319, 600}, Camera, {Primary}, {319, 600}},
        {"a little off the left", {-100, 240}, Camera, {Primary}, {-100, 240}},
        {"a little off the top", {319, -100}, Camera, {Primary}, {319, -100}},
        {"just over half on", {1280 - 171, 240}, Camera, {Primary}, {1109, 240}},
        {"just under half on", {1280 - 170, 240}, Camera, {Primary}, {939, 240}},
        // Most of it gone: pulled in by the least distance, the other coordinate kept.
        {"mostly off the right", {1200, 240}, Camera, {Primary}, {939, 240}},
        {"a sliver under the tray", {319, 760}, Camera, {Primary}, {319, 532}},
        {"mostly off the left", {-300, 240}, Camera, {Primary}, {0, 240}},
        {"mostly off the top", {319, -200}, Camera, {Primary}, {319, 0}},
        {"far off", {5000, 3000}, Camera, {Primary}, {939, 532}},
        {"far off, negative", {-5000, -3000}, Camera, {Primary}, {0, 0}},
        {"from a larger screen", {1500, 900}, Camera, {{0, 0, 1024, 744}}, {683, 500}},
        {"near the 32-bit limit",
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()},
         Camera,
         {Primary},
         {939, 0}},
        // Larger than the work area: its top left corner, with the close button, on the screen.
        {"larger than the screen, mostly off", {200, 150}, Camera, {{0, 0, 320, 240}}, {0, 0}},
        {"larger than the screen, most of it on", {0, 0}, Camera, {{0, 0, 320, 240}}, {0, 0}},
        // Other monitors count, also to the left of and above the primary one.
        {"on the right monitor", {2000, 500}, Camera, {Primary, right}, {2000, 500}},
        {"on the left monitor", {-800, 100}, Camera, {Primary, left}, {-800, 100}},
        {"across two monitors", {1100, 300}, Camera, {Primary, right}, {1100, 300}},
        {"mostly off the right monitor", {3100, 500}, Camera, {Primary, right}, {2859, 500}},
        {"below the left monitor, onto it", {-800, 700}, Camera, {Primary, left}, {-800, 524}},
        {"that monitor is gone", {2000, 500}, Camera, {Primary}, {939, 500}},
        {"partly under a shorter monitor", {1500, 500}, Camera, {Primary, rightShort}, {1500, 356}},
        // Mirrored screens count once: a third of the window on them is still too little.
        {"mirrored screens", {1200, 240}, Camera, {Primary, Primary}, {939, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOnWorkArea(c.stored, c.size, c.areas, c.areas.front()), c.expected)
            << c.name;
}

TEST(WindowPlacement, FarOffGoesToThePrimaryScreen) {
    // The primary screen is not the first one listed, nor at the origin.
    const std::vector<Rect> areas{{0, 0, 1920, 1080}, {1920, 0, 3200, 800}};
    const Rect primary = areas[1];
    EXPECT_EQ(PlaceOnWorkArea({9000, 9000}, Camera, areas, primary), (Point{2859, 556}));
    EXPECT_EQ(PlaceOnWorkArea({-9000, 300}, Camera, areas, primary), (Point{1920, 300}));
}

TEST(WindowPlacement, WithoutScreensTheStoredPlaceStays) {
    EXPECT_EQ(PlaceOnWorkArea({5000, 3000}, Camera, {}, Rect{}), (Point{5000, 3000}));
    // Only the primary known: it is used.
    EXPECT_EQ(PlaceOnWorkArea({5000, 3000}, Camera, {}, Primary), (Point{939, 532}));
}

} // namespace
