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
    TemporaryDirectory() {
        std::string name = (fs::temp_directory_path() / "tvx-engine-XXXXXX").string();
        if (!mkdtemp(name.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = name;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CaptureEngineSave, NamesTheFileAfterTheDirectoryAndTheName) {
    TemporaryDirectory dir;
    for (const std::string& directory : {dir.path().string(), dir.path().string() + "/"}) {
        const std::string path =
            CaptureEngine::savePhoto(Bitmap(3, 2), directory, "2007-05-14,13-45-09");
        EXPECT_EQ(fs::path(path).parent_path(), dir.path());
        ASSERT_TRUE(fs::exists(path));
        fs::remove(path);
    }
}

TEST(CaptureEngineSave, NeverReplacesAnEarlierPhoto) {
    TemporaryDirectory dir;
    const std::string name = "2007-05-14,13-45-09";
    std::ofstream(dir.path() / (name + ".bmp")) << "earlier photo";
    Bitmap picture(2, 2);
    const std::string second = CaptureEngine::savePhoto(picture, dir.path().string(), name);
    const std::string third = CaptureEngine::savePhoto(picture, dir.path().string(), name);
    EXPECT_EQ(fs::path(second).filename(), name + " (2).bmp");
    EXPECT_EQ(fs::path(third).filename(), name + " (3).bmp");
    EXPECT_EQ(contentOf(dir.path() / (name + ".bmp")), "earlier photo");
    EXPECT_EQ(fs::file_size(second), 54u + 2 * 8);
}

TEST(CaptureEngineSave, LeavesNoFileBehindAFailure) {
    TemporaryDirectory dir;
    EXPECT_THROW(CaptureEngine::savePhoto(Bitmap(0, 0), dir.path().string(), "empty"), Error);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_THROW(CaptureEngine::savePhoto(Bitmap(2, 2), (dir.path() / "missing").string(), "x"),
                 Error);
}

// The engine on a screen of known pixels: 640 x 480 with a patterned window and the pointer
// over it showing a cursor whose hot spot is at (3, 5).
class CaptureEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = screen.show(where, shown);
        screen.pointAt(window, screen.frameCursor({3, 5}), pointer);
    }

    PrivateDisplay display{"640x480x24"};
    TestScreen screen;
    const Rect where{200, 100, 520, 340};
    const Bitmap shown = pattern(where.width(), where.height(), 21);
    const Point pointer{300, 200};
    xcb_window_t window = 0;
};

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
        {"rectangle too far out",
         {CaptureType::Rectangle, {-2147483647, 0, 2147483647, 9}, {}, {}},
         {}},
        {"control", {CaptureType::Control, {}, {400, 300}, {}}, where},
        {"control on bare desktop", {CaptureType::Control, {}, {10, 10}, {}}, {0, 0, 640, 480}},
        {"control off the screen", {CaptureType::Control, {}, {-5, 3}, {}}, {}},
        {"around the mouse", {CaptureType::AroundMouse, {}, {}, {100, 50}}, {250, 175, 350, 225}},
        {"around the mouse, pushed back",
         {CaptureType::AroundMouse, {}, {}, {640, 100}},
         {0, 150, 640, 250}},
        {"around the mouse, no size", {CaptureType::AroundMouse, {}, {}, {0, 50}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.targetRect(c.target), c.expected) << c.name;
}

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
    EXPECT_EQ(drawn.rgb(corner.X + 7, corner.Y + 7), plain.rgb(corner.X + 7, corner.Y + 7));
    EXPECT_EQ(drawn.rgb(corner.X + 6, corner.Y + 7), 0xFF0000u);
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            changed += drawn.rgb(x, y) != plain.rgb(x, y);
    EXPECT_LE(changed, 8 * 8 - 4);

    // Inverted: the red frame becomes cyan, the blue inside yellow.
    const Bitmap inverted = engine.grab(area, CursorDrawing::Inverted);
    EXPECT_EQ(inverted.rgb(corner.X + 1, corner.Y), 0x00FFFFu);
    EXPECT_EQ(inverted.rgb(corner.X + 3, corner.Y + 5), 0xFFFF00u);
    EXPECT_EQ(inverted.rgb(corner.X, corner.Y), plain.rgb(corner.X, corner.Y));
}

TEST_F(CaptureEngineTest, TakesScaledPhotosOfATarget) {
    CaptureEngine engine;
    PhotoOptions options;
    options.target.type = CaptureType::Control;
    options.target.CapturePoint = {210, 110};
    options.CaptureScale = {1, 2};
    options.smoothing = Smoothing::Off;
    const Photo sampled = engine.takePhoto(options);
    EXPECT_TRUE(sampled.scaled);
    EXPECT_EQ(sampled.area, where);
    Bitmap expected = shown;
    ScaleImage(expected, {1, 2}, Smoothing::Off);
    EXPECT_EQ(sampled.picture, expected);

    options.smoothing = Smoothing::On;
    options.CaptureScale = {1, 3};
    int rows = 0;
    const Photo averaged = engine.takePhoto(options, [&] { ++rows; });
    expected = shown;
    ScaleImage(expected, {1, 3}, Smoothing::On);
    EXPECT_EQ(averaged.picture, expected);
    EXPECT_EQ(rows, 80);
}

TEST_F(CaptureEngineTest, RefusesTargetsWithoutPixels) {
    CaptureEngine engine;
    PhotoOptions options;
    options.target.type = CaptureType::Control;
    options.target.CapturePoint = {-5, 3};
    try {
        engine.takePhoto(options);
        FAIL() << "no error";
    } catch (const EmptyAreaError& e) {
        EXPECT_STREQ(e.what(), "There is no window at -5, 3.");
    }
    options.target.type = CaptureType::Rectangle;
    options.target.CaptureRect = {50, 50, 50, 90};
    EXPECT_THROW(engine.takePhoto(options), EmptyAreaError);

    options.target.CaptureRect = {50, 50, 59, 90};
    options.CaptureScale = {1, 10};
    EXPECT_THROW(engine.takePhoto(options), AreaTooSmallError);
}

} // namespace
