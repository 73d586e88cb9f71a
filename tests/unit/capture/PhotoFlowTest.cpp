// The photo flow on a screen of known pixels, with hooks that write down what the program around
// it is asked to do: the order of the steps, what is refused before the grab, what is saved.

#include "capture/PhotoFlow.h"

#include "support/PrivateDisplay.h"
#include "support/ScratchDir.h"
#include "support/TestScreen.h"

#include "core/io/MemoryStream.h"
#include "export/BmpWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

using namespace tvx;
using tvx::test::cut;
using tvx::test::pattern;
using tvx::test::TestScreen;
using tvx::testing::ScratchDir;

namespace {

namespace fs = std::filesystem;

// Writes down every step the flow asks of the program.
class WrittenDownHooks : public PhotoHooks {
public:
    bool hideWindows() override {
        steps.push_back("hide");
        return true;
    }
    void wait(std::uint32_t ms) override {
        steps.push_back("wait " + std::to_string(ms));
        if (pressWhileWaiting) buttonHeld = true;
    }
    void beforeGrab() override { steps.push_back("before grab"); }
    bool mouseButtonHeld() override { return buttonHeld; }
    void grabbed() override { steps.push_back("grabbed"); }
    void keepResponsive() override { ++rows; }
    void message(const std::string& text) override { steps.push_back("message " + text); }
    void showPhoto(const Bitmap& picture) override {
        steps.push_back("show");
        shown = picture;
    }
    void finished() override { steps.push_back("finished"); }
    void beforeSave() override { steps.push_back("before save"); }
    void saved(const std::string& path) override { steps.push_back("saved " + path); }

    std::vector<std::string> steps;
    Bitmap shown;
    int rows = 0;
    bool buttonHeld = false;
    bool pressWhileWaiting = false;
};

std::vector<std::uint8_t> contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> bmpBytes(const Bitmap& picture) {
    MemoryStream out;
    writeBmp(picture, out);
    return out.bytes();
}

// 640 x 480 with a patterned window and the pointer over it, showing a cursor whose hot spot is
// at (3, 5): a red frame round a blue inside.
class PhotoFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = screen.show(where, shown);
        screen.pointAt(window, screen.frameCursor({3, 5}), pointer);
    }

    PhotoJob controlJob() const {
        PhotoJob job;
        job.options.target.type = CaptureType::Control;
        job.options.target.CapturePoint = {210, 110};
        job.directory = dir.path();
        return job;
    }

    PrivateDisplay display{"640x480x24"};
    TestScreen screen;
    const Rect where{200, 100, 520, 340};
    const Bitmap shown = pattern(where.width(), where.height(), 21);
    const Point pointer{300, 200};
    xcb_window_t window = 0;
    CaptureEngine engine;
    WrittenDownHooks hooks;
    PhotoFlow flow{engine, hooks};
    ScratchDir dir;
};

TEST_F(PhotoFlowTest, HidesWaitsGrabsScalesShowsAndSavesInThatOrder) {
    PhotoJob job = controlJob();
    job.options.CaptureScale = {1, 3};
    job.options.smoothing = Smoothing::On;
    job.waitMs = 100;
    EXPECT_TRUE(flow.start());
    const std::string path = flow.take(job);

    Bitmap expected = shown;
    ScaleImage(expected, {1, 3}, Smoothing::On);
    EXPECT_EQ(hooks.shown, expected);
    EXPECT_EQ(hooks.rows, 80); // 240 rows averaged by three, each followed by the hook
    const std::vector<std::string> steps{"hide", "wait 100", "before grab", "grabbed",
                                         "show", "finished", "before save", "saved " + path};
    EXPECT_EQ(hooks.steps, steps);
    // Under its date name in the directory, with the shown pixels.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir.path()).parent_path());
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(),
                                 std::regex(R"(\d{4}-\d\d-\d\d,\d\d-\d\d-\d\d\.bmp)")))
        << path;
    EXPECT_EQ(contentOf(path), bmpBytes(expected));
}

TEST_F(PhotoFlowTest, SavesToTheGivenFileWithoutWaiting) {
    PhotoJob job = controlJob();
    job.options.CaptureScale = {1, 2};
    job.options.smoothing = Smoothing::Off;
    job.file = dir / "given.bmp";
    EXPECT_EQ(flow.take(job), job.file);
    Bitmap expected = shown;
    ScaleImage(expected, {1, 2}, Smoothing::Off);
    EXPECT_EQ(contentOf(job.file), bmpBytes(expected));
    EXPECT_EQ(hooks.steps[0], "before grab");
    EXPECT_EQ(hooks.steps[1], "grabbed");
    EXPECT_EQ(hooks.rows, 0); // nothing averaged
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(PhotoFlowTest, RefusesBeforeTheGrabAndSavesNothing) {
    struct Case {
        const char* name;
        CaptureTarget target;
        TFraction scale;
        const char* message;
    } cases[] = {
        {"no window at the point",
         {CaptureType::Control, {}, {-5, 3}, {}},
         {1, 1},
         "There is no window at -5, 3."},
        {"empty rectangle",
         {CaptureType::Rectangle, {50, 50, 50, 90}, {}, {}},
         {1, 1},
         "The capture area is empty."},
        {"rectangle beyond the limit",
         {CaptureType::Rectangle, {630, 470, 100000, 100000}, {}, {}},
         {1, 1},
         "Picture too large"},
        {"around-mouse area beyond the limit",
         {CaptureType::AroundMouse, {}, {}, {65535, 65535}},
         {1, 1},
         "Picture too large"},
        {"enlargement beyond the limit",
         {CaptureType::Rectangle, {0, 0, 2000, 2000}, {}, {}},
         {10, 1},
         "Picture too large"},
        {"nothing left by the scale",
         {CaptureType::Rectangle, {50, 50, 59, 90}, {}, {}},
         {1, 10},
         "The area of 9 x 40 pixels is too small for the capture scale 1/10."},
    };
    for (const auto& c : cases) {
        WrittenDownHooks refused;
        PhotoFlow refusing(engine, refused);
        PhotoJob job;
        job.options.target = c.target;
        job.options.CaptureScale = c.scale;
        job.directory = dir.path();
        EXPECT_EQ(refusing.take(job), "") << c.name;
        // Back to idle first, then the reason; never grabbed.
        const std::vector<std::string> steps{"before grab", "finished",
                                             std::string("message ") + c.message};
        EXPECT_EQ(refused.steps, steps) << c.name;
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(PhotoFlowTest, DrawsTheCursorAsTheButtonIsAtTheGrab) {
    PhotoJob job;
    job.options.target = {CaptureType::Rectangle, {280, 190, 320, 220}, {}, {}};
    job.options.cursor = CursorDrawing::Normal;
    job.clickNotify = true;
    job.waitMs = 1;
    job.file = dir / "cursor.bmp";
    // The cursor's frame, one pixel right of its top-left at the pointer minus the hot spot.
    const Point frame{300 - 3 - 280 + 1, 200 - 5 - 190};

    flow.take(job);
    EXPECT_EQ(hooks.shown.rgb(frame.X, frame.Y), 0xFF0000u);
    // A button pressed while the flow waits counts: the cursor is inverted, red to cyan.
    hooks.pressWhileWaiting = true;
    flow.take(job);
    EXPECT_EQ(hooks.shown.rgb(frame.X, frame.Y), 0x00FFFFu);
    // Without click notification a held button changes nothing.
    job.clickNotify = false;
    flow.take(job);
    EXPECT_EQ(hooks.shown.rgb(frame.X, frame.Y), 0xFF0000u);
}

TEST_F(PhotoFlowTest, ASaveErrorReachesTheCallerWithTheStateIdle) {
    PhotoJob job = controlJob();
    job.directory = dir / "missing";
    EXPECT_THROW(flow.take(job), Error);
    EXPECT_EQ(hooks.steps.back(), "before save");
    EXPECT_NE(std::find(hooks.steps.begin(), hooks.steps.end(), "finished"), hooks.steps.end());
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

} // namespace
