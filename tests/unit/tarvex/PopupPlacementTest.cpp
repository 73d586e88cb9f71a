#include "tarvex/PopupPlacement.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

TEST(PopupPlacement, PreviewOpensAtThePointerAndStaysOnTheScreen) {
    const Size popup{128, 108};
    const Rect screen{0, 0, 1024, 768};
    struct Case {
        Point pointer;
        Rect screen;
        Point place;
    } cases[] = {
        {{100, 100}, screen, {100, 100}},
        {{896, 660}, screen, {896, 660}},  // ends exactly at the edges: stays
        {{897, 661}, screen, {769, 553}},  // one pixel further: left of and above
        {{1010, 760}, screen, {882, 652}}, // the tray's corner
        {{1010, 10}, screen, {882, 10}},   // a tray at the top right
        {{10, 760}, screen, {10, 652}},
        // A primary screen right of another: its own right edge counts.
        {{1920, 100}, {1024, 0, 2048, 768}, {1920, 100}},
        {{1921, 100}, {1024, 0, 2048, 768}, {1793, 100}},
    };
    for (const Case& c : cases) {
        const Point place = PreviewPopupPlace(c.pointer, popup, c.screen);
        EXPECT_EQ(place, c.place) << c.pointer.X << "," << c.pointer.Y;
    }
}

TEST(PopupPlacement, NoticeSitsTenPixelsInsideTheWorkAreaCorner) {
    EXPECT_EQ(NoticePlace({0, 0, 1024, 728}, {257, 88}), (Point{757, 630}));
    // A panel on the left and the top: the work area does not start at 0.
    EXPECT_EQ(NoticePlace({48, 30, 1024, 768}, {100, 60}), (Point{914, 698}));
}

} // namespace
