/*
 * Checks the capture engine end to end: saving bitmaps under unique names in a directory, turning
 * each kind of capture target into a screen rectangle or an error that says why, refusing sizes
 * past the picture limit before pixel memory is taken, and drawing the cursor into grabs. The
 * save, limit and cursor-choice tests run on their own. The fixture starts a private 640 x 480
 * display, shows a window of known pattern pixels and puts a framed cursor under the pointer, so
 * grabbed pixels can be compared with cuts of that pattern. The window's corner, the pointer and
 * the cursor's hot spot give the expected coordinates in the grab tests.
 */
#include "capture/CaptureEngine.h"

#include "support/PrivateDisplay.h"
#include "support/TestScreen.h"

#include "core/io/FileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tvx;
using tvx::test::cut;
using tvx::test::pattern;
using tvx::test::TestScreen;

namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed afterwards.
class TemporaryDirectory {
public:
    // mkdtemp fills in the Xs in place, so it needs the writable buffer that data() gives; a
    // failure throws, so no test runs without its directory.
    TemporaryDirectory() {
        std::string name = (fs::temp_directory_path() / "tvx-engine-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        m_path = name;
    }
    ~TemporaryDirectory() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string contentOf(const fs::path& path) {
    // Binary mode keeps the bytes as written, so the comparison is exact.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CaptureEngineSave, NamesTheFileAfterTheDirectoryAndTheName) {
    TemporaryDirectory dir;
    // The same directory with and without a trailing slash must give the same parent, so joining
    // must neither double nor drop the separator.
    for (const std::string& directory : {dir.path().string(), dir.path().string() + "/"}) {
        const std::string path =
            CaptureEngine::savePhoto(Bitmap(3, 2), directory, "2007-05-14,13-45-09");
        EXPECT_EQ(fs::path(path).parent_path(), dir.path());
        ASSERT_TRUE(fs::exists(path));
        // Removing the file starts each pass from an empty directory.
        fs::remove(path);
    }
}

TEST(CaptureEngineSave, NeverReplacesAnEarlierPhoto) {
    TemporaryDirectory dir;
    const std::string name = "2007-05-14,13-45-09";
    // A file already holding the plain name, which savePhoto must step around.
    std::ofstream(dir.path() / (name + ".bmp")) << "earlier photo";
    Bitmap picture(2, 2);
    const std::string second = CaptureEngine::savePhoto(picture, dir.path().string(), name);
    const std::string third = CaptureEngine::savePhoto(picture, dir.path().string(), name);
    // Numbering starts at 2, counting the existing file as the first.
    EXPECT_EQ(fs::path(second).filename(), name + " (2).bmp");
    EXPECT_EQ(fs::path(third).filename(), name + " (3).bmp");
    EXPECT_EQ(contentOf(dir.path() / (name + ".bmp")), "earlier photo");
    // A 2 x 2 BMP: 54 header bytes, then 2 rows of 2 pixels at 3 bytes each, padded from 6 to 8.
    EXPECT_EQ(fs::file_size(second), 54u + 2 * 8);
}

TEST(CaptureEngineSave, LeavesNoFileBehindAFailure) {
    TemporaryDirectory dir;
    // A zero-size picture is refused and leaves nothing in the directory.
    EXPECT_THROW(CaptureEngine::savePhoto(Bitmap(0, 0), dir.path().string(), "empty"), Error);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // A directory that does not exist is an error too; it is not created.
    EXPECT_THROW(CaptureEngine::savePhoto(Bitmap(2, 2), (dir.path() / "missing").string(), "x"),
                 Error);
}

// The engine on a screen of known pixels: 640 x 480 with a patterned window and the pointer
// over it showing a cursor whose hot spot is at (3, 5).
class CaptureEngineTest : public ::testing::Test {
protected:
    // The window and the cursor are in place before each test, so every grab sees them.
    void SetUp() override {
        window = screen.show(where, shown);
        screen.pointAt(window, screen.frameCursor({3, 5}), pointer);
    }

    // Members initialise in declaration order: the display exists before the screen, and where is
    // set before shown takes its size from it.
    PrivateDisplay display{"640x480x24"};
    TestScreen screen;
    const Rect where{200, 100, 520, 340};
    const Bitmap shown = pattern(where.width(), where.height(), 21);
    const Point pointer{300, 200};
    // Set by SetUp to the shown window's id.
    xcb_window_t window = 0;
};

// Rows show the rules: a reversed rectangle gives the empty rect, one off the screen is kept as
// given, a control point yields the window under it or the whole screen over bare desktop, and a
// size around the mouse is centred on the pointer: 100 x 50 at 300,200 gives 250..350 by 175..225,
// while 640 wide starts at -20 and is pushed back to 0.
TEST_F(CaptureEngineTest, TurnsEveryTargetIntoItsRectangle) {
    CaptureEngine engine;
    struct Case {
        const char* name;
        CaptureTarget target;
        Rect expected;
    } cases[] = {
        {"desktop", {CaptureType::Desktop, {}, {}, {}}, {0, 0, 640, 480}},
        {"rectangle", {CaptureType::Rectangle, {10, 20, 110, 70}, {}, {}}, {10, 20, 110, 70}},
        {"reversed rectangle", {CaptureType::Rectangle, {110, 20, 10, 70}, {}, {}}, {}},
        {"rectangle off the screen",
         {CaptureType::Rectangle, {-50, 470, 10, 490}, {}, {}},
         {-50, 470, 10, 490}},
        {"control", {CaptureType::Control, {}, {400, 300}, {}}, where},
        {"control on bare desktop", {CaptureType::Control, {}, {10, 10}, {}}, {0, 0, 640, 480}},
        {"control off the screen", {CaptureType::Control, {}, {-5, 3}, {}}, {}},
        {"around the mouse", {CaptureType::AroundMouse, {}, {}, {100, 50}}, {250, 175, 350, 225}},
        {"around the mouse, pushed back",
         {CaptureType::AroundMouse, {}, {}, {640, 100}},
         {0, 150, 640, 250}},
        {"around the mouse, no size", {CaptureType::AroundMouse, {}, {}, {0, 50}}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine.targetRect(c.target), c.expected) << c.name;
        // A recording grabs the same, but for the desktop every monitor (one here).
        EXPECT_EQ(engine.targetRect(c.target, CaptureKind::Recording), c.expected) << c.name;
    }
}

// Each row must throw EmptyAreaError; returning without it is a failure, and the message is
// compared word for word.
TEST_F(CaptureEngineTest, SaysWhyATargetHasNoArea) {
    CaptureEngine engine;
    struct Case {
        const char* name;
        CaptureTarget target;
        const char* message;
    } cases[] = {
        {"control off the screen",
         {CaptureType::Control, {}, {-5, 3}, {}},
         "There is no window at -5, 3."},
        {"reversed rectangle",
         {CaptureType::Rectangle, {110, 20, 10, 70}, {}, {}},
         "The capture area is empty."},
        {"no height round the mouse",
         {CaptureType::AroundMouse, {}, {}, {50, -1}},
         "The capture area is empty."},
    };
    for (const auto& c : cases) {
        try {
            engine.targetArea(c.target);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EmptyAreaError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

// Sizes run from past the limit to past an int: a width of 2147483647 - (-2147483647) does not fit
// in 32 bits, and 65535 x 65535 overflows a 32-bit product; both kinds of capture are checked.
TEST_F(CaptureEngineTest, RefusesTargetsBeyondThePictureLimit) {
    // Rectangles and sizes come from the settings file or the command line and may be anything:
    // they are refused before any pixel memory is taken.
    CaptureEngine engine;
    const CaptureTarget targets[] = {
        {CaptureType::Rectangle, {630, 470, 100000, 100000}, {}, {}},
        {CaptureType::Rectangle, {-2147483647, 0, 2147483647, 9}, {}, {}},
        {CaptureType::AroundMouse, {}, {}, {65535, 65535}},
        {CaptureType::AroundMouse, {}, {}, {2147483647, 2}},
    };
    for (const CaptureTarget& target : targets) {
        for (CaptureKind kind : {CaptureKind::Photo, CaptureKind::Recording}) {
            try {
                engine.targetArea(target, kind);
                ADD_FAILURE() << "no error";
            } catch (const CaptureTooLargeError& e) {
                EXPECT_STREQ(e.what(), "Picture too large");
            }
        }
    }
    // grab checks too: 16385 x 16384 is one column more than 2^28 pixels.
    EXPECT_THROW(engine.grab({0, 0, 16385, 16384}, CursorDrawing::None), CaptureTooLargeError);
}

// The area lies at 80,90 inside the window, which starts at 200,100, so the plain grab must equal
// that cut of the pattern.
TEST_F(CaptureEngineTest, DrawsTheCursorWithItsHotSpotOnThePointer) {
    CaptureEngine engine;
    const Rect area{280, 190, 320, 220};
    const Bitmap plain = engine.grab(area, CursorDrawing::None);
    EXPECT_EQ(plain, cut(shown, {80, 90, 120, 120}));

    // The cursor's top-left lands at the pointer minus the hot spot: (297, 195) on the screen,
    // (17, 5) in the picture. Its frame is red, its inside blue, its corners untouched.
    const Bitmap drawn = engine.grab(area, CursorDrawing::Normal);
    const Point corner{300 - 3 - area.Left, 200 - 5 - area.Top};
    EXPECT_EQ(drawn.rgb(corner.X, corner.Y), plain.rgb(corner.X, corner.Y));
    EXPECT_EQ(drawn.rgb(corner.X + 1, corner.Y), 0xFF0000u);
    EXPECT_EQ(drawn.rgb(corner.X + 3, corner.Y + 5), 0x0000FFu);
    // The cursor spans 8 x 8 pixels, so 7,7 is its far corner, untouched, while 6,7 beside it is
    // frame.
    EXPECT_EQ(drawn.rgb(corner.X + 7, corner.Y + 7), plain.rgb(corner.X + 7, corner.Y + 7));
    EXPECT_EQ(drawn.rgb(corner.X + 6, corner.Y + 7), 0xFF0000u);
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            changed += drawn.rgb(x, y) != plain.rgb(x, y);
    // Only the cursor's 8 x 8 square minus its four corners may change; LE allows for cursor
    // pixels that already match the pattern.
    EXPECT_LE(changed, 8 * 8 - 4);

    // Inverted: the red frame becomes cyan, the blue inside yellow.
    const Bitmap inverted = engine.grab(area, CursorDrawing::Inverted);
    // Each colour is the complement of the plain one: 0xFF0000 becomes 0x00FFFF and 0x0000FF
    // becomes 0xFFFF00.
    EXPECT_EQ(inverted.rgb(corner.X + 1, corner.Y), 0x00FFFFu);
    EXPECT_EQ(inverted.rgb(corner.X + 3, corner.Y + 5), 0xFFFF00u);
    EXPECT_EQ(inverted.rgb(corner.X, corner.Y), plain.rgb(corner.X, corner.Y));
}

TEST(CaptureEngine, ChecksTheGrabAndTheScaledPictureAgainstTheLimit) {
    // 2^28 pixels: 16384 x 16384, or 16380 x 16380 at 10 X, are the largest that pass.
    struct Case {
        const char* name;
        Rect area;
        TFraction scale;
        Smoothing smoothing;
        enum { Fits, TooLarge, TooSmall } expected;
    } cases[] = {
        {"the limit itself", {0, 0, 16384, 16384}, {1, 1}, Smoothing::On, Case::Fits},
        {"one row more", {0, 0, 16384, 16385}, {1, 1}, Smoothing::On, Case::TooLarge},
        {"at the limit at 10 X", {-10, -10, 1628, 1628}, {10, 1}, Smoothing::Off, Case::Fits},
        {"past it at 10 X", {0, 0, 1639, 1639}, {10, 1}, Smoothing::On, Case::TooLarge},
        {"a long line whose enlargement overflows an int",
         {0, 0, 268435456, 1},
         {10, 1},
         Smoothing::On,
         Case::TooLarge},
        {"contractions only shrink", {0, 0, 16384, 16384}, {1, 10}, Smoothing::Off, Case::Fits},
        {"nothing left at 1/10", {0, 0, 9, 40}, {1, 10}, Smoothing::On, Case::TooSmall},
        {"nothing left sampled at 1/2", {0, 0, 1, 1}, {1, 2}, Smoothing::Off, Case::TooSmall},
    };
    // Returning means Fits, and each error type maps to its own outcome.
    for (const auto& c : cases) {
        try {
            CaptureEngine::checkPictureSize(c.area, c.scale, c.smoothing);
            EXPECT_EQ(c.expected, Case::Fits) << c.name;
        } catch (const CaptureTooLargeError&) {
            EXPECT_EQ(c.expected, Case::TooLarge) << c.name;
        } catch (const AreaTooSmallError&) {
            EXPECT_EQ(c.expected, Case::TooSmall) << c.name;
        }
    }
}

// Inverting needs all three flags; without draw nothing is drawn whatever the others say.
TEST(CaptureEngine, CursorIsInvertedOnlyForClicksBeingNotified) {
    struct Case {
        bool draw, clickNotify, held;
        CursorDrawing expected;
    } cases[] = {
        {false, true, true, CursorDrawing::None},
        {true, false, true, CursorDrawing::Normal},
        {true, true, false, CursorDrawing::Normal},
        {true, true, true, CursorDrawing::Inverted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cursorDrawing(c.draw, c.clickNotify, c.held), c.expected)
            << c.draw << c.clickNotify << c.held;
}

} // namespace
