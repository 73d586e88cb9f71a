/*
 * Runs the X11 desktop against a private 640 x 480 x 24 display. TestScreen puts known patterns in
 * windows, and X11Desktop reads them back. Screen copies are checked in shared memory and by
 * requests, on both 24- and 16-bit screens. The tests also cover areas partly or wholly off the
 * screen, finding the deepest window under a point and reading the cursor with its hot spot. They
 * check setting the start state in WM_HINTS and detecting a compositor through its selection. Last
 * come the screen metrics and the errors thrown once the server is gone or when no display can be
 * opened.
 */
#include "platform/x11/X11Desktop.h"

#include "support/PrivateDisplay.h"
#include "support/TestScreen.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace tvx;
using tvx::x11::X11Desktop;
using tvx::x11::X11ScreenCopy;
using Transfer = X11ScreenCopy::Transfer;
using tvx::test::cut;
using tvx::test::pattern;
using tvx::test::TestScreen;

namespace {

// The display is declared first, so it is built before screen and destroyed after it.
class X11DesktopTest : public ::testing::Test {
protected:
    PrivateDisplay display{"640x480x24"};
    TestScreen screen;

    Bitmap copy(ScreenCopy& copier, const Rect& area) {
        // 0x55 fills the picture, so any pixel the copy leaves alone will not match.
        Bitmap picture(area.width(), area.height(), 0x55); // anything but the expected
        copier.copy(picture, area.topLeft());
        return picture;
    }
};

TEST_F(X11DesktopTest, CopiesExactlyThePixelsOfTheArea) {
    // The window is 211 x 143 at an odd offset, so the rows are not a round width.
    const Rect where{101, 37, 101 + 211, 37 + 143};
    const Bitmap shown = pattern(where.width(), where.height(), 1);
    screen.show(where, shown);
    struct Case {
        const char* name;
        Rect area;
    } cases[] = {
        {"the whole window", where},
        {"an odd inner piece", {150, 40, 150 + 61, 40 + 77}},
        {"one pixel", {311, 179, 312, 180}},
        {"one row", {101, 100, 312, 101}},
    };
    // Each case is run once in shared memory and once by requests, and both must give the same
    // pixels.
    for (const Transfer transfer : {Transfer::SharedMemory, Transfer::Requests}) {
        X11Desktop desktop(transfer);
        for (const auto& c : cases) {
            // Turns screen coordinates into the shown picture's. The one-pixel case (311, 179)
            // becomes (210, 142), the window's last pixel.
            const Rect inWindow{c.area.Left - where.Left, c.area.Top - where.Top,
                                c.area.Right - where.Left, c.area.Bottom - where.Top};
            EXPECT_EQ(copy(desktop.screenCopy(), c.area), cut(shown, inWindow))
                << c.name
                << (transfer == Transfer::Requests ? " by requests" : " in shared memory");
        }
    }
}

// The expected picture starts all zero, which is black. Only the part that lies on the screen gets
// the known pixels.
TEST_F(X11DesktopTest, MakesAreasOffTheScreenBlack) {
    // Known pixels in the top-left and bottom-right corners of the 640 x 480 screen.
    const Bitmap topLeft = pattern(100, 80, 2), bottomRight = pattern(100, 80, 3);
    screen.show({0, 0, 100, 80}, topLeft);
    screen.show({540, 400, 640, 480}, bottomRight);
    struct Case {
        const char* name;
        Rect area;
        Rect shown;     // where the known pixels are, in picture coordinates
        Rect ofPicture; // which part of the known picture lands there
        const Bitmap* picture;
    } cases[] = {
        {"over the left and top edges",
         {-30, -20, 70, 60},
         {30, 20, 100, 80},
         {0, 0, 70, 60},
         &topLeft},
        {"over the right and bottom edges",
         {600, 450, 700, 500},
         {0, 0, 40, 30},
         {60, 50, 100, 80},
         &bottomRight},
        {"wholly off the screen", {700, 500, 750, 540}, {}, {}, nullptr},
        {"far away", {-2000000000, -2000000000, -1999999990, -1999999990}, {}, {}, nullptr},
        {"far the other way", {2147483000, 5, 2147483600, 25}, {}, {}, nullptr},
    };
    for (const Transfer transfer : {Transfer::SharedMemory, Transfer::Requests}) {
        X11Desktop desktop(transfer);
        for (const auto& c : cases) {
            Bitmap expected(c.area.width(), c.area.height(), 0);
            if (c.picture)
                for (int y = 0; y < c.shown.height(); ++y)
                    std::memcpy(expected.pixel(c.shown.Left, c.shown.Top + y),
                                c.picture->pixel(c.ofPicture.Left, c.ofPicture.Top + y),
                                std::size_t(c.shown.width()) * 3);
            EXPECT_EQ(copy(desktop.screenCopy(), c.area), expected) << c.name;
        }
    }
}

TEST_F(X11DesktopTest, KeepsCopyingRightWhenTheSizeChanges) {
    // Grabs of changing sizes reuse or replace the shared segment; every one must be exact.
    const Rect where{0, 0, 640, 480};
    const Bitmap shown = pattern(640, 480, 4);
    screen.show(where, shown);
    X11Desktop desktop;
    // The cast reaches the X11 copier to confirm shared memory is in use; by requests this test
    // would prove nothing about the segment.
    ASSERT_TRUE(static_cast<X11ScreenCopy&>(desktop.screenCopy()).usesSharedMemory());
    // Sizes go up, down and repeat, including the whole screen twice and a single corner pixel.
    const Rect areas[] = {{10, 10, 20, 20}, {0, 0, 640, 480}, {5, 7, 300, 200},    {5, 7, 300, 200},
                          {1, 2, 3, 479},   {0, 0, 640, 480}, {639, 479, 640, 480}};
    for (const Rect& area : areas)
        EXPECT_EQ(copy(desktop.screenCopy(), area), cut(shown, area))
            << area.Left << "," << area.Top << " " << area.width() << "x" << area.height();
}

TEST_F(X11DesktopTest, RequestsAndSharedMemoryGiveTheSameScreen) {
    // The whole screen by requests takes several of them, each for a band of rows.
    screen.show({0, 0, 640, 480}, pattern(640, 480, 5));
    // The second window overlaps the first, so both paths see mixed content.
    screen.show({300, 200, 500, 440}, pattern(200, 240, 6));
    X11Desktop shared(Transfer::SharedMemory), requests(Transfer::Requests);
    const Rect all{0, 0, 640, 480};
    EXPECT_EQ(copy(shared.screenCopy(), all), copy(requests.screenCopy(), all));
}

TEST_F(X11DesktopTest, FindsTheDeepestWindowUnderAPoint) {
    screen.show({50, 40, 350, 290}, pattern(300, 250, 7));
    // show returns the window, which becomes the parent of the next window.
    const xcb_window_t parent = screen.show({400, 100, 600, 400}, pattern(200, 300, 8));
    // A child with a 3-pixel border whose outer corner is at (20, 30) in the parent, so at
    // (420, 130) on the screen; inside the border it is 100 x 50.
    screen.show({20, 30, 120, 80}, pattern(100, 50, 9), parent, 3);
    screen.show({100, 300, 200, 350}, pattern(100, 50, 10), 0, 0, false); // never mapped
    X11Desktop desktop;
    struct Case {
        const char* name;
        Point point;
        Rect expected;
    } cases[] = {
        {"a top-level window", {60, 50}, {50, 40, 350, 290}},
        {"its last pixel", {349, 289}, {50, 40, 350, 290}},
        {"the parent beside its child", {590, 390}, {400, 100, 600, 400}},
        {"the child", {480, 150}, {420, 130, 526, 186}},
        {"the child's border", {421, 131}, {420, 130, 526, 186}},
        {"just outside the child's border", {419, 150}, {400, 100, 600, 400}},
        {"an unmapped window's place: the desktop", {150, 320}, {0, 0, 640, 480}},
        {"bare desktop", {5, 470}, {0, 0, 640, 480}},
        {"off the screen", {640, 10}, {}},
        {"far off the screen", {-100000, 5}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop.windows().windowRectAt(c.point), c.expected) << c.name;
}

TEST_F(X11DesktopTest, ReportsTheCursorWithItsHotSpot) {
    // A two-colour 8 x 8 cursor: a red frame with a blue inside, the four corner pixels left
    // out by its mask; hot spot at (3, 5).
    const xcb_cursor_t cursor = screen.frameCursor({3, 5});
    const xcb_window_t window = screen.show({100, 100, 300, 300}, pattern(200, 200, 11));
    // Puts the pointer, with the cursor set, at (150, 170) on the screen.
    screen.pointAt(window, cursor, {150, 170});

    X11Desktop desktop;
    EXPECT_EQ(desktop.cursor().position(), (Point{150, 170}));
    const CursorImage image = desktop.cursor().image();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);
    EXPECT_EQ(image.hotSpot, (Point{3, 5}));
    EXPECT_EQ(image.position, (Point{150, 170}));
    // The image is stored row by row, 8 pixels a row, as 32-bit ARGB; 0 there means fully clear.
    const auto at = [&](int x, int y) { return image.argb[std::size_t(y * 8 + x)]; };
    EXPECT_EQ(at(0, 0), 0u);          // masked corner
    EXPECT_EQ(at(1, 0), 0xFFFF0000u); // frame: red
    EXPECT_EQ(at(0, 3), 0xFFFF0000u);
    EXPECT_EQ(at(3, 5), 0xFF0000FFu); // inside: blue
}

// WM_HINTS of ICCCM 4.1.2.4: flags (InputHint 1, StateHint 2, WindowGroupHint 64), input,
// initial state (Withdrawn 0, Normal 1, Iconic 3), then icon and group fields.
TEST_F(X11DesktopTest, TellsTheWindowManagerAMinimisedWindowStartsShown) {
    using Hints = std::vector<std::uint32_t>;
    xcb_connection_t* c = screen.c();
    // Asks for up to 32 values of 32 bits. It returns an empty list when the property is missing
    // or not in 32-bit format; the length in bytes over 4 gives the count.
    const auto hintsOf = [&](xcb_window_t window) {
        const auto reply = x11::waitReply(
            c, xcb_get_property_reply,
            xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 32));
        Hints hints;
        if (reply && reply->format == 32) {
            const auto* values =
                static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
            hints.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
        }
        return hints;
    };
    struct Case {
        const char* name;
        Hints before;
        Hints after;
    } cases[] = {
        {"minimised by the toolkit",
         {67, 1, 3, 0, 0, 0, 0, 0, 0x400001},
         {67, 1, 1, 0, 0, 0, 0, 0, 0x400001}},
        {"already shown", {67, 1, 1, 0, 0, 0, 0, 0, 0x400001}, {67, 1, 1, 0, 0, 0, 0, 0, 0x400001}},
        {"no state asked for",
         {65, 1, 3, 0, 0, 0, 0, 0, 0x400001},
         {65, 1, 3, 0, 0, 0, 0, 0, 0x400001}},
        {"withdrawn", {2, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the short form of old clients", {3, 1, 3, 0, 0, 0, 0, 0}, {3, 1, 1, 0, 0, 0, 0, 0}},
        {"no hints at all", {}, {}},
    };
    X11Desktop desktop;
    for (const Case& k : cases) {
        // A new unmapped window for each case, so no hints carry over from the one before.
        const xcb_window_t window = screen.show({0, 0, 20, 20}, pattern(20, 20, 12), 0, 0, false);
        if (!k.before.empty())
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, std::uint32_t(k.before.size()),
                                k.before.data());
        // Waits for the server to apply the property before the desktop reads it.
        screen.sync();
        desktop.windowHints().startShown(window);
        EXPECT_EQ(hintsOf(window), k.after) << k.name;
    }
    // A window that is gone is no error, and the connection goes on working.
    EXPECT_NO_THROW(desktop.windowHints().startShown(0x1FFFFFF));
    EXPECT_EQ(desktop.metrics().virtualDesktop(), (Rect{0, 0, 640, 480}));
}

// A compositing manager is known by its selection _NET_WM_CM_S0 (EWMH): none at first on the
// private display, then one while a window of ours owns the selection.
TEST_F(X11DesktopTest, KnowsWhetherACompositorRuns) {
    xcb_connection_t* c = screen.c();
    X11Desktop desktop;
    EXPECT_FALSE(desktop.windowHints().compositing());
    const auto atom =
        x11::waitReply(c, xcb_intern_atom_reply, xcb_intern_atom(c, 0, 13, "_NET_WM_CM_S0"));
    ASSERT_TRUE(atom);
    const xcb_window_t owner = screen.show({0, 0, 4, 4}, pattern(4, 4, 2), 0, 0, false);
    // Owning the selection is what counts as a compositor running. Each sync lets the server apply
    // the change before the check.
    xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
    screen.sync();
    EXPECT_TRUE(desktop.windowHints().compositing());
    xcb_set_selection_owner(c, XCB_WINDOW_NONE, atom->atom, XCB_CURRENT_TIME);
    screen.sync();
    EXPECT_FALSE(desktop.windowHints().compositing());
}

TEST_F(X11DesktopTest, MeasuresTheScreen) {
    // Xvfb has one monitor, not marked primary: it is the primary screen.
    X11Desktop desktop;
    EXPECT_EQ(desktop.metrics().virtualDesktop(), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(desktop.metrics().primaryScreen(), (Rect{0, 0, 640, 480}));
}

TEST_F(X11DesktopTest, ReadsASixteenBitScreen) {
    // A second private display with 16 bits a pixel and its own test screen.
    PrivateDisplay shallow("320x240x16");
    TestScreen shallowScreen;
    // Colours with exact 5-6-5 forms, and some that are not: 0x87 has the 5-bit value 16, which
    // comes back as the nearest 8-bit value, 16 x 255 / 31 = 131.6 -> 132; as 6 bits it is 33,
    // and 33 x 255 / 63 = 133.6 -> 134.
    Bitmap shown(4, 2);
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                     0x000000, 0x870000, 0x008700, 0x000087};
    const std::uint32_t expected[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                      0x000000, 0x840000, 0x008600, 0x000084};
    for (int i = 0; i < 8; ++i)
        shown.setRgb(i % 4, i / 4, colours[i]);
    shallowScreen.show({10, 20, 14, 22}, shown);
    for (const Transfer transfer : {Transfer::SharedMemory, Transfer::Requests}) {
        X11Desktop desktop(transfer);
        Bitmap picture(4, 2);
        desktop.screenCopy().copy(picture, {10, 20});
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(picture.rgb(i % 4, i / 4), expected[i]) << std::hex << colours[i];
    }
}

TEST_F(X11DesktopTest, FailsCleanlyWhenTheServerGoesAway) {
    X11Desktop desktop;
    Bitmap picture(64, 64);
    desktop.screenCopy().copy(picture, {0, 0});
    // The server stops between two copies. Each service then throws Error instead of hanging or
    // crashing.
    display.stop();
    EXPECT_THROW(desktop.screenCopy().copy(picture, {0, 0}), Error);
    EXPECT_THROW(desktop.cursor().position(), Error);
    EXPECT_THROW(desktop.windows().windowRectAt({5, 5}), Error);
    EXPECT_THROW(desktop.metrics().virtualDesktop(), Error);
}

TEST(Desktop, WithoutADisplayEveryCallSaysWhy) {
    struct Case {
        const char* display;
        const char* message;
    } cases[] = {
        {nullptr, "No X display to capture: DISPLAY is not set"},
        {":54321", "Cannot open the X display \":54321\""},
    };
    // DISPLAY is saved here and restored after the loop, since the cases change it for the whole
    // process.
    const char* old = std::getenv("DISPLAY");
    const std::string previous = old ? old : "";
    for (const auto& c : cases) {
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        // Opening gives no error here. Each later call throws with the reason, either no DISPLAY
        // or a display that cannot be opened.
        const auto desktop = Desktop::open();
        Bitmap picture(2, 2);
        const auto expectMessage = [&](auto&& call) {
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        };
        expectMessage([&] { desktop->screenCopy().copy(picture, {0, 0}); });
        expectMessage([&] { desktop->cursor().image(); });
        expectMessage([&] { desktop->windows().windowRectAt({1, 1}); });
        expectMessage([&] { desktop->metrics().primaryScreen(); });
    }
    if (previous.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", previous.c_str(), 1);
}

} // namespace
