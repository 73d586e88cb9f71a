/*
 * Checks that FrameRegion turns a frame layout, computed by TargetFrameLayout from a CaptureState
 * and a 1280 x 800 screen, into the pixels the frame covers. The region comes out in the frame's
 * own coordinates and is checked point by point, or drawn as text for the rectangle case. The
 * three tests cover a rectangle left open inside its border, a control ring open at its centre,
 * and a marker placed at its offset.
 */
#include "tarvex/TCaptureRectForm.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

const Rect Screen{0, 0, 1280, 800};

// The pixels of the region in its bounding box, '#' where it covers, for a readable failure.
std::string pixels(const QRegion& region, const QRect& box) {
    std::string out;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            out += region.contains(QPoint(x, y)) ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(FrameRegion, CoversTheFrameAndLeavesTheTargetOpen) {
    CaptureState state;
    state.CaptureType = CaptureType::Rectangle;
    // The picture below shows a 6 x 3 opening, so these four numbers are the left, top, right and
    // bottom edges.
    state.Settings.CaptureRect = {100, 100, 106, 103};
    const FrameLayout layout = TargetFrameLayout(state, {}, Screen);
    const QRegion region = FrameRegion(layout, QRegion());
    // 6 x 3 open, 2 pixels around it, a band of 2 more on top.
    EXPECT_EQ(pixels(region, QRect(0, 0, 10, 9)), "##########\n"
                                                  "##########\n"
                                                  "##########\n"
                                                  "##########\n"
                                                  "##......##\n"
                                                  "##......##\n"
                                                  "##......##\n"
                                                  "##########\n"
                                                  "##########\n");
    // The box starts at 0,0 and not at 100,100: the region is relative to the frame, not to the
    // screen.
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 10, 9));
}

TEST(FrameRegion, RingLeavesTheControlPointOpen) {
    CaptureState state;
    state.CaptureType = CaptureType::Control;
    state.Settings.CapturePoint = {150, 150};
    const FrameLayout layout = TargetFrameLayout(state, {100, 100, 300, 300}, Screen);
    const QRegion region = FrameRegion(layout, QRegion());
    // The checks go from wherever the layout put the ring, not from the capture point.
    const QPoint centre(layout.ringCentre.X, layout.ringCentre.Y);
    EXPECT_FALSE(region.contains(centre));
    for (const QPoint& d : {QPoint(4, 0), QPoint(-4, 0), QPoint(0, 4), QPoint(0, -4)})
        EXPECT_FALSE(region.contains(centre + d)) << d.x() << "," << d.y();
    for (const QPoint& d : {QPoint(10, 0), QPoint(-10, 0), QPoint(0, 10), QPoint(0, -10),
                            QPoint(14, 0), QPoint(-14, 0)})
        EXPECT_TRUE(region.contains(centre + d)) << d.x() << "," << d.y();
    // (12, 12) lies about 16.97 pixels from the centre, so the covered band ends at or before 17
    // pixels in every direction.
    for (const QPoint& d : {QPoint(17, 0), QPoint(0, -17), QPoint(12, 12)})
        EXPECT_FALSE(region.contains(centre + d)) << d.x() << "," << d.y();
}

TEST(FrameRegion, MarkerSitsAtItsPlace) {
    CaptureState state;
    state.CaptureType = CaptureType::AroundMouse;
    state.Settings.CaptureMPos = {10, 10};
    state.Settings.CaptureSize = {40, 30};
    const FrameLayout layout = TargetFrameLayout(state, {}, Screen);
    const QRegion marker = QRegion(0, 0, 1, 1) + QRegion(2, 1, 1, 1);
    const QRegion region = FrameRegion(layout, marker);
    EXPECT_TRUE(region.contains(QPoint(20, 15)));
    EXPECT_TRUE(region.contains(QPoint(22, 16)));
    // The gaps between the marker's two pixels stay open, so the marker is moved by (20, 15), not
    // scaled or filled.
    EXPECT_FALSE(region.contains(QPoint(21, 15)));
    EXPECT_FALSE(region.contains(QPoint(20, 16)));
}

} // namespace
