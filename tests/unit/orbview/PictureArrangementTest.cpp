#include "orbview/PictureArrangement.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

TEST(MouseOffset, KeepsThePointersSpotInsideNearTheEdges) {
    // Z = 1, HX = 10, VW = 400.
    struct Case {
        std::int32_t x, expected;
    } cases[] = {
        {4, 6},     // near the left edge: HX - x * Z
        {50, 50},   // inside: the position itself
        {395, 395}, // near the right edge: VW div Z + VW - HX - x * Z = 400 + 400 - 10 - 395
        {10, 10},   // exactly HX from the left is inside
        {390, 390}, // exactly HX from the right is inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(mouseOffset(c.x, 1, 400, 10), c.expected) << "x = " << c.x;
    // An area narrower than the mouse animation meets both conditions: the far edge's wins.
    EXPECT_EQ(mouseOffset(2, 1, 8, 10), 8 / 1 + 8 - 10 - 2);
    // With a scale the track is in unscaled pixels: 30 * 2 = 60 of VW = 100 is 40 from the edge.
    EXPECT_EQ(mouseOffset(30, 2, 100, 10), 30);
    EXPECT_EQ(mouseOffset(48, 2, 100, 10), 100 / 2 + 100 - 10 - 96);
}

TEST(ArrangePicture, PlacesBothAnimationsByMode) {
    // Screen 100 x 80, mouse 20 x 10, scale 1; area 406 x 342.
    const LessonSizes sizes{1, {100, 80}, {20, 10}};
    const Size area{406, 342};
    struct Case {
        std::uint8_t mode;
        Point track;
        PicturePlacement expected;
    } cases[] = {
        // Mode 0: screen centred, mouse at the track point plus the centring of both.
        {0, {50, 40}, {{153, 131}, {50 + 143, 40 + 126}}},
        // Mode 1: mouse at the left, screen at the right.
        {1, {50, 40}, {{306, 131}, {0, 166}}},
        // Mode 2: screen at the left, mouse at the right.
        {2, {50, 40}, {{0, 131}, {386, 166}}},
        // Any other mode: screen at the left, mouse at the top left.
        {7, {50, 40}, {{0, 131}, {0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangePicture(c.mode, area, sizes, c.track), c.expected)
            << "mode " << int(c.mode);
}

TEST(ArrangePicture, NarrowAreaPutsTheScreenAtANegativeLeftAndDividesTowardsZero) {
    const LessonSizes sizes{1, {300, 201}, {20, 11}};
    const PicturePlacement place = arrangePicture(1, {200, 100}, sizes, {});
    EXPECT_EQ(place.screen, (Point{-100, (100 - 201) / 2}));
    EXPECT_EQ(place.screen.Y, -50); // truncated towards zero, not -51
    EXPECT_EQ(place.mouse, (Point{0, 44}));
}

TEST(ArrangePicture, ScaleZeroIsRefusedOnlyWhenFollowingTheTrack) {
    EXPECT_FALSE(canArrange(0, 0));
    EXPECT_TRUE(canArrange(0, 1));
    EXPECT_TRUE(canArrange(1, 0));
    EXPECT_TRUE(canArrange(2, 0));
}

} // namespace
