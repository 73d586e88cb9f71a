/*
 * Checks the frame drawn around a capture target and the editor that reshapes the target with the
 * mouse and the arrow keys. TargetFrameLayout turns a CaptureState, the rectangle of the control
 * under the capture point and the screen into a FrameLayout: a window on the screen, a band
 * thickness, a hole relative to that window, and an optional ring or marker. TargetFrameEditor is
 * built on a CaptureState and writes its edits straight into that state's Settings, so each test
 * reads results back from the same variable. The editor also sees changes the tests make to the
 * type and the Busy flag between calls. A drag runs press, then move or follow, then release,
 * whose FrameEdit names the setting that changed.
 */
#include "capture/TargetFrame.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace tvx;

namespace tvx {
// These printers let a failing EXPECT_EQ show the edges or coordinates; they sit in namespace tvx
// so argument-dependent lookup finds them.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}
std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << '(' << p.X << ',' << p.Y << ')';
}
} // namespace tvx

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// A screen that holds every frame of these tests.
const Rect Wide{-10000, -10000, 10000, 10000};

// Only the capture type is set; the other settings keep their defaults, such as the capture point
// (150, 150) that the arrow-key cases start from.
CaptureState stateOf(CaptureType type) {
    CaptureState state;
    state.CaptureType = type;
    return state;
}

// Adds the window's top-left corner to a window-relative rectangle: window (98, 96) plus hole (2,
// 4, 102, 104) gives (100, 100, 200, 200).
Rect onScreen(const FrameLayout& frame, const Rect& r) {
    return {frame.window.Left + r.Left, frame.window.Top + r.Top, frame.window.Left + r.Right,
            frame.window.Top + r.Bottom};
}

// A rectangle target gets a 2-pixel band, and its window reaches 4 pixels above the target and 2
// past each other edge. During a recording, the window instead frames CurrentCaptureRect with a
// 2-pixel margin and no band. A control target also has no band, and while recording it frames
// CurrentCaptureRect rather than the control. Around the mouse, CaptureMPos is the top-left and
// CaptureSize the extent.
TEST(TargetFrame, FramesTheTargetFromOutside) {
    struct Case {
        const char* name;
        CaptureState state;
        Rect controlRect;
        Rect window;
        std::int32_t band;
        Rect framed; // the hole, on the screen
    };
    std::vector<Case> cases;
    {
        CaptureState s = stateOf(CaptureType::Rectangle);
        s.Settings.CaptureRect = {100, 100, 200, 200};
        cases.push_back({"rectangle", s, {}, {98, 96, 202, 202}, 2, {100, 100, 200, 200}});
        s.Busy = true; // a photo: the target's own rectangle, band and all
        cases.push_back({"rectangle photo", s, {}, {98, 96, 202, 202}, 2, {100, 100, 200, 200}});
        s.VideoMode = true;
        s.CurrentCaptureRect = {10, 20, 50, 60};
        cases.push_back({"recording", s, {}, {8, 18, 52, 62}, 0, {10, 20, 50, 60}});
        s = stateOf(CaptureType::Rectangle);
        s.Settings.CaptureRect = {-50, -30, 13, 7};
        cases.push_back({"negative, odd", s, {}, {-52, -34, 15, 9}, 2, {-50, -30, 13, 7}});
        s.Settings.CaptureRect = {200, 200, 100, 100};
        // Reversed edges collapse the hole to the empty rectangle at (200, 200), and the window
        // spans the usual margins around that point.
        cases.push_back({"reversed: empty", s, {}, {198, 196, 202, 202}, 2, {200, 200, 200, 200}});
    }
    {
        CaptureState s = stateOf(CaptureType::Control);
        cases.push_back(
            {"control", s, {30, 40, 330, 240}, {28, 38, 332, 242}, 0, {30, 40, 330, 240}});
        cases.push_back({"no window at the point", s, {}, {-2, -2, 2, 2}, 0, {0, 0, 0, 0}});
        s.Busy = true;
        s.VideoMode = true;
        s.CurrentCaptureRect = {0, 0, 640, 480};
        cases.push_back(
            {"control recording", s, {30, 40, 330, 240}, {-2, -2, 642, 482}, 0, {0, 0, 640, 480}});
    }
    {
        CaptureState s = stateOf(CaptureType::AroundMouse);
        s.Settings.CaptureMPos = {150, 150};
        s.Settings.CaptureSize = {101, 51};
        cases.push_back({"around mouse", s, {}, {148, 146, 253, 203}, 2, {150, 150, 251, 201}});
    }
    for (const Case& c : cases) {
        const FrameLayout frame = TargetFrameLayout(c.state, c.controlRect, Wide);
        EXPECT_EQ(frame.window, c.window) << c.name;
        EXPECT_EQ(frame.band, c.band) << c.name;
        EXPECT_EQ(onScreen(frame, frame.hole), c.framed) << c.name;
    }
}

// The ring is in window coordinates: the control (100, 100, 300, 300) puts the window corner at
// (98, 98), so (150, 160) becomes (52, 62).
TEST(TargetFrame, MarksLieInsideTheTargetAndAreLeftOutDuringACapture) {
    CaptureState control = stateOf(CaptureType::Control);
    control.Settings.CapturePoint = {150, 160};
    FrameLayout frame = TargetFrameLayout(control, {100, 100, 300, 300}, Wide);
    ASSERT_TRUE(frame.ring);
    // The ring is centred on the control point itself.
    EXPECT_EQ(frame.ringCentre, (Point{52, 62}));
    EXPECT_FALSE(frame.marker);
    control.Busy = true;
    EXPECT_FALSE(TargetFrameLayout(control, {100, 100, 300, 300}, Wide).ring);

    CaptureState mouse = stateOf(CaptureType::AroundMouse);
    mouse.Settings.CaptureMPos = {10, 10};
    mouse.Settings.CaptureSize = {41, 30};
    frame = TargetFrameLayout(mouse, {}, Wide);
    ASSERT_TRUE(frame.marker);
    // Half the target size in from the window corner: 41 / 2 = 20 and 30 / 2 = 15.
    EXPECT_EQ(frame.markerAt, (Point{20, 15}));
    EXPECT_FALSE(frame.ring);
    mouse.Busy = true;
    EXPECT_FALSE(TargetFrameLayout(mouse, {}, Wide).marker);
}

// A target larger than the screen gets a window no larger than the screen: the frame's edges
// beyond it are not drawn, and the hole reaches past the window where the target does.
TEST(TargetFrame, WindowIsCutToTheScreen) {
    // The hole is cut one pixel past the cut window. For example, (-100, 50, 5000, 60) gets the
    // window (0, 46, 1280, 62) and the hole runs from -1 to 1281. At the right edge, the window is
    // 3 wide, so the hole ends at 4.
    const Rect screen{0, 0, 1280, 800};
    struct Case {
        const char* name;
        Rect rect;
        Rect window;
        Rect hole;
    } cases[] = {
        {"on the screen", {100, 100, 200, 200}, {98, 96, 202, 202}, {2, 4, 102, 104}},
        {"past the left and right", {-100, 50, 5000, 60}, {0, 46, 1280, 62}, {-1, 4, 1281, 14}},
        {"larger every way", {-5, -5, 2000, 2000}, {0, 0, 1280, 800}, {-1, -1, 1281, 801}},
        {"the settings' extremes", {-Max, -Max, Max, Max}, {0, 0, 1280, 800}, {-1, -1, 1281, 801}},
        {"at the right edge", {1279, 10, 1290, 20}, {1277, 6, 1280, 22}, {2, 4, 4, 14}},
        {"wholly off", {2000, 10, 2100, 20}, {-1000, 0, -999, 1}, {}},
    };
    for (const Case& c : cases) {
        CaptureState s = stateOf(CaptureType::Rectangle);
        s.Settings.CaptureRect = c.rect;
        const FrameLayout frame = TargetFrameLayout(s, {}, screen);
        EXPECT_EQ(frame.window, c.window) << c.name;
        EXPECT_EQ(frame.hole, c.hole) << c.name;
    }
    // The around-mouse marker keeps its place on the target when the window is cut.
    CaptureState mouse = stateOf(CaptureType::AroundMouse);
    mouse.Settings.CaptureMPos = {-40, 10};
    mouse.Settings.CaptureSize = {100, 50};
    const FrameLayout frame = TargetFrameLayout(mouse, {}, screen);
    EXPECT_EQ(frame.window, (Rect{0, 6, 62, 62}));
    // 50 and 25 in from the whole window (-42, 6), 42 of which lie left of the screen.
    EXPECT_EQ(frame.markerAt, (Point{8, 25}));
}

// The margins saturate at the int32 ends instead of wrapping: a right edge at Max stays Max, and a
// top of -Max less 4 stops at the minimum. A 10-pixel Ctrl+Right step also keeps the right edge at
// Max.
TEST(TargetFrame, ValuesAtTheEndsOfTheRangeStayInRange) {
    CaptureState s = stateOf(CaptureType::Rectangle);
    s.Settings.CaptureRect = {Max - 1, -Max, Max, Max};
    const Rect everything{std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::min(), Max, Max};
    const FrameLayout frame = TargetFrameLayout(s, {}, everything);
    EXPECT_EQ(frame.window.Right, Max);
    EXPECT_EQ(frame.window.Top, std::numeric_limits<std::int32_t>::min());
    TargetFrameEditor editor(s);
    editor.key(FrameKey::Right, true, false);
    EXPECT_EQ(s.Settings.CaptureRect.Right, Max);
    s.CaptureType = CaptureType::AroundMouse;
    s.Settings.CaptureMPos = {Max - 5, 0};
    s.Settings.CaptureSize = {Max, 10};
    EXPECT_EQ(TargetFrameLayout(s, {}, everything).window.Right, Max);
}

// The window is 104 x 106, the frame around (100, 100, 200, 200). The side zones are the two outer
// columns, the bottom zone the two lowest rows, and the band the top four rows. A bottom corner
// joins its side a little way in: (95, 97) and (9, 97) are corners, but (94, 105) and (0, 96) are
// not.
TEST(TargetFrame, DragZonesAndTheirCursors) {
    const Size window{104, 106};
    struct Case {
        Point at;
        DragZones zones;
        FrameCursor cursor;
    } cases[] = {
        {{50, 50}, {}, FrameCursor::Arrow},
        {{1, 50}, {.left = true}, FrameCursor::SizeHorizontal},
        {{2, 50}, {}, FrameCursor::Arrow},
        {{102, 50}, {.right = true}, FrameCursor::SizeHorizontal},
        {{101, 50}, {}, FrameCursor::Arrow},
        {{50, 104}, {.bottom = true}, FrameCursor::SizeVertical},
        {{50, 3}, {.move = true}, FrameCursor::SizeAll},
        {{50, 4}, {}, FrameCursor::Arrow},
        // Top corners belong to the band.
        {{0, 0}, {.move = true}, FrameCursor::SizeAll},
        {{103, 3}, {.move = true}, FrameCursor::SizeAll},
        // Bottom corners reach 10 pixels in.
        {{95, 97}, {.right = true, .bottom = true}, FrameCursor::SizeFallingDiagonal},
        {{94, 105}, {.bottom = true}, FrameCursor::SizeVertical},
        {{9, 97}, {.left = true, .bottom = true}, FrameCursor::SizeRisingDiagonal},
        {{0, 96}, {.left = true}, FrameCursor::SizeHorizontal},
    };
    for (const Case& c : cases) {
        const DragZones zones = DragZonesAt(c.at, window);
        EXPECT_EQ(zones, c.zones) << c.at;
        EXPECT_EQ(CursorOfZones(zones), c.cursor) << c.at;
    }
}

// The window point given to press picks the zones, and each move shifts the caught edges by the
// pointer's travel.
TEST(TargetFrame, DragsEdgesAndExchangesReversedOnes) {
    CaptureState s = stateOf(CaptureType::Rectangle);
    s.Settings.CaptureRect = {100, 100, 200, 200};
    TargetFrameEditor editor(s);
    const Size window{104, 106};

    // The bottom edge dragged above the top edge: from then on the drag moves the rectangle.
    editor.press(true, {150, 201}, {52, 105}, window);
    ASSERT_TRUE(editor.dragging());
    // The bottom goes from 200 to 50, above the top at 100. The edges are exchanged and the zones
    // become move, so the next 10-pixel step shifts the whole rectangle.
    editor.move({150, 51});
    EXPECT_EQ(s.Settings.CaptureRect, (Rect{100, 50, 200, 100}));
    EXPECT_EQ(editor.zones(), (DragZones{.move = true}));
    editor.move({160, 61});
    EXPECT_EQ(s.Settings.CaptureRect, (Rect{110, 60, 210, 110}));
    EXPECT_EQ(editor.release(), FrameEdit::Rectangle);
    EXPECT_FALSE(editor.dragging());

    // The left edge dragged past the right one goes on as the right edge.
    s.Settings.CaptureRect = {100, 100, 200, 200};
    editor.press(true, {99, 150}, {1, 54}, window);
    // Moving 150 right takes the left edge from 100 to 250, past the right at 200. After the
    // exchange, the caught edge is the right one.
    editor.move({249, 150});
    EXPECT_EQ(s.Settings.CaptureRect, (Rect{200, 100, 250, 200}));
    editor.move({259, 150});
    EXPECT_EQ(s.Settings.CaptureRect, (Rect{200, 100, 260, 200}));
    editor.release();

    // The bottom-left corner.
    s.Settings.CaptureRect = {100, 100, 200, 200};
    editor.press(true, {103, 199}, {5, 103}, window);
    // 10 pixels left and 20 down move only the left edge and the bottom.
    editor.move({93, 219});
    EXPECT_EQ(s.Settings.CaptureRect, (Rect{90, 100, 200, 220}));
    editor.release();

    // A right button does not drag; a press inside no zone drags nothing.
    editor.press(false, {150, 97}, {52, 1}, window);
    editor.move({170, 90});
    EXPECT_EQ(s.Settings.CaptureRect, (Rect{90, 100, 200, 220}));
    EXPECT_EQ(editor.release(), FrameEdit::None);
}

TEST(TargetFrame, DragsTheAroundMouseAreaAndTheControlPoint) {
    CaptureState s = stateOf(CaptureType::AroundMouse);
    s.Settings.CaptureMPos = {150, 150};
    s.Settings.CaptureSize = {100, 100};
    TargetFrameEditor editor(s);
    const Size window{104, 106};
    editor.press(true, {251, 200}, {103, 54}, window); // right edge
    // Only the right edge is caught, so the 20 across widens CaptureSize and the 10 up is ignored.
    // The band drag that follows moves only CaptureMPos.
    editor.move({271, 190});
    EXPECT_EQ(s.Settings.CaptureSize, (Point{120, 100}));
    EXPECT_EQ(s.Settings.CaptureMPos, (Point{150, 150}));
    EXPECT_EQ(editor.release(), FrameEdit::AroundMouse);
    editor.press(true, {200, 147}, {52, 1}, window); // the band
    editor.move({180, 157});
    EXPECT_EQ(s.Settings.CaptureMPos, (Point{130, 160}));
    EXPECT_EQ(s.Settings.CaptureSize, (Point{120, 100}));
    editor.release();

    // The same editor now acts on a control target. The SizeAll cursor appears 11 pixels off the
    // point on each axis, but not 12 pixels off.
    s.CaptureType = CaptureType::Control;
    s.Settings.CapturePoint = {150, 150};
    EXPECT_EQ(editor.cursorAt({161, 139}, {}, window), FrameCursor::SizeAll);
    EXPECT_EQ(editor.cursorAt({162, 150}, {}, window), FrameCursor::Arrow);
    // The press keeps the pointer's offset from the point, (10, 5). follow places the point at the
    // pointer less that offset, so (200, 300) gives (190, 295).
    editor.press(true, {160, 155}, {0, 0}, window);
    editor.move({400, 400}); // the point follows at the refresh, not on the move
    EXPECT_EQ(s.Settings.CapturePoint, (Point{150, 150}));
    editor.follow({200, 300});
    EXPECT_EQ(s.Settings.CapturePoint, (Point{190, 295}));
    EXPECT_EQ(editor.release(), FrameEdit::None);
    editor.follow({10, 10});
    EXPECT_EQ(s.Settings.CapturePoint, (Point{190, 295}));
}

// Busy set mid-drag turns move, key, cursorAt, release and follow into no-ops.
TEST(TargetFrame, NothingChangesDuringACapture) {
    CaptureState s = stateOf(CaptureType::Rectangle);
    s.Settings.CaptureRect = {100, 100, 200, 200};
    TargetFrameEditor editor(s);
    editor.press(true, {150, 201}, {52, 105}, {104, 106});
    s.Busy = true; // the shutter was pressed in the middle of the drag
    editor.move({150, 300});
    EXPECT_EQ(editor.key(FrameKey::Left, true, false), FrameEdit::None);
    EXPECT_EQ(editor.cursorAt({150, 201}, {52, 105}, {104, 106}), FrameCursor::Arrow);
    EXPECT_EQ(editor.release(), FrameEdit::None);
    EXPECT_EQ(s.Settings.CaptureRect, (Rect{100, 100, 200, 200}));
    s.Busy = false;
    editor.press(true, {150, 201}, {52, 105}, {104, 106});
    s.Busy = true;
    s.CaptureType = CaptureType::Control;
    editor.follow({0, 0});
    EXPECT_EQ(s.Settings.CapturePoint, (Point{150, 150}));
}

// Plain arrows move a rectangle 1 pixel and Ctrl moves it 10. Shift moves only the right or bottom
// edge, exchanging it with its opposite when pushed past it. Around the mouse, the arrows change
// CaptureSize and never take it below 1: a 10-pixel step from width 10 is refused whole, while
// from 11 it leaves 1.
TEST(TargetFrame, ArrowKeysMoveAndResize) {
    struct Case {
        const char* name;
        CaptureType type;
        FrameKey key;
        bool ctrl, shift;
        Rect rect; // CaptureRect before and after (rectangle)
        Rect rectAfter;
        Point size; // CaptureSize before and after (around mouse)
        Point sizeAfter;
        Point pointAfter; // CapturePoint after, from (150, 150)
        FrameEdit edit;
    } cases[] = {
        {"left",
         CaptureType::Rectangle,
         FrameKey::Left,
         false,
         false,
         {100, 100, 200, 200},
         {99, 100, 199, 200},
         {},
         {},
         {150, 150},
         FrameEdit::Rectangle},
        {"ctrl+left",
         CaptureType::Rectangle,
         FrameKey::Left,
         true,
         false,
         {100, 100, 200, 200},
         {90, 100, 190, 200},
         {},
         {},
         {150, 150},
         FrameEdit::Rectangle},
        {"ctrl+down",
         CaptureType::Rectangle,
         FrameKey::Down,
         true,
         false,
         {100, 100, 200, 200},
         {100, 110, 200, 210},
         {},
         {},
         {150, 150},
         FrameEdit::Rectangle},
        {"shift+ctrl+right widens",
         CaptureType::Rectangle,
         FrameKey::Right,
         true,
         true,
         {100, 100, 200, 200},
         {100, 100, 210, 200},
         {},
         {},
         {150, 150},
         FrameEdit::Rectangle},
        {"shift+ctrl+left exchanges",
         CaptureType::Rectangle,
         FrameKey::Left,
         true,
         true,
         {100, 100, 105, 200},
         {95, 100, 100, 200},
         {},
         {},
         {150, 150},
         FrameEdit::Rectangle},
        {"shift+up exchanges",
         CaptureType::Rectangle,
         FrameKey::Up,
         false,
         true,
         {100, 100, 200, 100},
         {100, 99, 200, 100},
         {},
         {},
         {150, 150},
         FrameEdit::Rectangle},
        {"another key renews the notice",
         CaptureType::Rectangle,
         FrameKey::Other,
         true,
         true,
         {1, 2, 3, 4},
         {1, 2, 3, 4},
         {},
         {},
         {150, 150},
         FrameEdit::Rectangle},
        {"1 x 1 stays",
         CaptureType::AroundMouse,
         FrameKey::Left,
         false,
         false,
         {},
         {},
         {1, 1},
         {1, 1},
         {150, 150},
         FrameEdit::AroundMouse},
        {"1 x 1 higher",
         CaptureType::AroundMouse,
         FrameKey::Down,
         false,
         false,
         {},
         {},
         {1, 1},
         {1, 2},
         {150, 150},
         FrameEdit::AroundMouse},
        {"ctrl keeps a small width",
         CaptureType::AroundMouse,
         FrameKey::Left,
         true,
         false,
         {},
         {},
         {10, 5},
         {10, 5},
         {150, 150},
         FrameEdit::AroundMouse},
        {"ctrl+left narrower",
         CaptureType::AroundMouse,
         FrameKey::Left,
         true,
         true,
         {},
         {},
         {11, 5},
         {1, 5},
         {150, 150},
         FrameEdit::AroundMouse},
        {"control point",
         CaptureType::Control,
         FrameKey::Up,
         true,
         false,
         {},
         {},
         {},
         {},
         {150, 140},
         FrameEdit::Control},
        {"desktop",
         CaptureType::Desktop,
         FrameKey::Up,
         true,
         false,
         {},
         {},
         {},
         {},
         {150, 150},
         FrameEdit::None},
    };
    // Each case uses a fresh state and editor, and CapturePoint is checked every time, so only the
    // control case may move it.
    for (const Case& c : cases) {
        CaptureState s = stateOf(c.type);
        s.Settings.CaptureRect = c.rect;
        s.Settings.CaptureSize = c.size;
        TargetFrameEditor editor(s);
        EXPECT_EQ(editor.key(c.key, c.ctrl, c.shift), c.edit) << c.name;
        if (c.type == CaptureType::Rectangle) {
            EXPECT_EQ(s.Settings.CaptureRect, c.rectAfter) << c.name;
        }
        if (c.type == CaptureType::AroundMouse) {
            EXPECT_EQ(s.Settings.CaptureSize, c.sizeAfter) << c.name;
        }
        EXPECT_EQ(s.Settings.CapturePoint, c.pointAfter) << c.name;
    }
}

} // namespace
