// The shutter's decisions and the large-area rule, without a window.

#include "capture/CaptureState.h"

#include <gtest/gtest.h>

namespace {

using namespace tvx;

// One shutter press: the state's three flags, whether the options dialog is open, where the press
// came from and the action expected.
struct ShutterCase {
    const char* name;
    bool videoMode, busy, encoding, optionsVisible;
    ShutterSender sender;
    ShutterAction expected;
};

TEST(CaptureState, ShutterDecisionsInTheirOrder) {
    using A = ShutterAction;
    using S = ShutterSender;
    // Rows run from the strongest rule down: an open options dialog wins over everything, a tray
    // icon click while busy opens the menu, a busy recording is stopped by the tray menu or the
    // button, and only idle states start a capture; encoding blocks a new recording but not a
    // photo.
    const ShutterCase cases[] = {
        {"options open beat everything", true, true, false, true, S::TrayIcon, A::Nothing},
        {"tray click while timing opens the menu", false, true, false, false, S::TrayIcon,
         A::PopupTrayMenu},
        {"tray click while recording opens the menu", true, true, false, false, S::TrayIcon,
         A::PopupTrayMenu},
        {"tray menu item stops a recording", true, true, false, false, S::TrayMenu,
         A::StopRecording},
        {"button stops a recording", true, true, false, false, S::Button, A::StopRecording},
        {"video, idle: recording", true, false, false, false, S::Button, A::StartRecording},
        {"video, still encoding: refused", true, false, true, false, S::GlobalShortcut,
         A::WaitForEncoding},
        {"photo, idle", false, false, false, false, S::TrayIcon, A::StartPhoto},
        {"photo while encoding is allowed", false, false, true, false, S::Button, A::StartPhoto},
        {"photo being timed: nothing", false, true, false, false, S::Button, A::Nothing},
    };
    for (const auto& c : cases) {
        // A fresh state per row, so no flag carries over.
        CaptureState state;
        state.VideoMode = c.videoMode;
        state.Busy = c.busy;
        state.Encoding = c.encoding;
        EXPECT_EQ(DecideShutter(state, c.sender, c.optionsVisible), c.expected) << c.name;
    }
}

// Width and height in pixels, the scale as num/den, and the expected scaled pixel count.
struct AreaCase {
    std::int64_t width, height, num, den, expected;
};

// ScaledArea is width x height x (num/den)^2: 100 x 100 at 2 gives 40000, while 3 x 2 at 1/2 gives
// 1.5 and 1 x 2 at 1/2 gives 0.5, both settled towards the even integer.
TEST(CaptureState, ScaledAreaRoundsHalfToEven) {
    const AreaCase cases[] = {
        {1024, 768, 1, 1, 786432},                  // the whole desktop at 1 X: asked
        {1024, 768, 1, 3, 87381},                   // 786432 / 9 = 87381.33: not asked
        {100, 100, 2, 1, 40000},   {1, 2, 1, 2, 0}, // 0.5 rounds to the even 0
        {3, 2, 1, 2, 2},                            // 1.5 rounds to the even 2
        {500, 200, 1, 1, 100000},                   // exactly the limit: not asked
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledArea(c.width, c.height, TFraction{c.num, c.den}), c.expected)
            << c.width << "x" << c.height << " at " << c.num << "/" << c.den;
    // 500 x 200 = 100000 is not large, one more row (100500) is, so large means strictly above
    // 100000 scaled pixels; at 1/3 the desktop drops to 87381.
    EXPECT_FALSE(IsLargeArea({-10, -10, 490, 190}, TFraction{1, 1}));
    EXPECT_TRUE(IsLargeArea({-10, -10, 490, 191}, TFraction{1, 1}));
    EXPECT_TRUE(IsLargeArea({0, 0, 1024, 768}, TFraction{1, 1}));
    EXPECT_FALSE(IsLargeArea({0, 0, 1024, 768}, TFraction{1, 3}));
}

// A busy capture blocks switching between photo and video.
TEST(CaptureState, ModeSwitchWaitsForTheCapture) {
    CaptureState state;
    EXPECT_TRUE(CanSwitchMode(state));
    state.Busy = true;
    EXPECT_FALSE(CanSwitchMode(state));
}

// All three settings values are copied whatever the type; only the type follows the chosen
// CaptureType.
TEST(CaptureState, TargetOfTheChosenTypeWithTheSettingsValues) {
    CaptureState state;
    state.CaptureType = CaptureType::AroundMouse;
    state.Settings.CaptureSize = {200, 100};
    state.Settings.CaptureRect = {1, 2, 3, 4};
    state.Settings.CapturePoint = {5, 6};
    const CaptureTarget target = state.target();
    EXPECT_EQ(target.type, CaptureType::AroundMouse);
    EXPECT_EQ(target.CaptureSize, (Point{200, 100}));
    EXPECT_EQ(target.CaptureRect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(target.CapturePoint, (Point{5, 6}));
}

// Photo jobs read the photo switches only: SmoothContractI picks the smoothing and DrawCursorPhoto
// the cursor, while the video switches are set the other way and must not matter.
TEST(CaptureState, PhotoJobFromTheOptions) {
    CaptureState state;
    state.CaptureType = CaptureType::Rectangle;
    state.CaptureScale = {1, 4};
    state.Settings.AutoSave.PhotoPath = "/photos/";
    state.Settings.SmoothContractI = false;
    state.Settings.SmoothContractV = true; // the video's switch does not count for photos
    state.Settings.DrawCursorPhoto = true;
    state.Settings.DrawCursorVideo = false;
    state.Settings.ClickNotify = true;
    // The argument is the time the timer has already waited, in ms.
    const PhotoJob job = state.photoJob(0);
    EXPECT_EQ(job.options.target.type, CaptureType::Rectangle);
    EXPECT_EQ(job.options.CaptureScale, (TFraction{1, 4}));
    EXPECT_EQ(job.options.smoothing, Smoothing::Off);
    EXPECT_EQ(job.options.cursor, CursorDrawing::Normal);
    EXPECT_TRUE(job.clickNotify);
    EXPECT_EQ(job.directory, "/photos/");
    EXPECT_EQ(job.file, "");

    state.Settings.SmoothContractI = true;
    state.Settings.DrawCursorPhoto = false;
    // Flipping the photo switches flips the job, confirming they are the ones read.
    EXPECT_EQ(state.photoJob(0).options.smoothing, Smoothing::On);
    EXPECT_EQ(state.photoJob(0).options.cursor, CursorDrawing::None);
}

// waitMs is the hide delay minus the timer, floored at 0: 100 - 40 gives 60, 100 - 300 gives 0
// rather than wrapping, and the largest delay minus 1 stays exact.
TEST(CaptureState, PhotoWaitsWhatTheTimerLeftOfTheHideDelay) {
    struct Case {
        std::uint32_t hideDelay, timer, wait;
    } cases[] = {
        {100, 0, 100}, // taken at once: the whole delay
        {100, 300, 0}, // the timer waited longer
        {100, 100, 0}, {100, 40, 60}, {0, 0, 0}, {4294967295u, 1, 4294967294u},
    };
    for (const auto& c : cases) {
        CaptureState state;
        state.Settings.HideDelay = c.hideDelay;
        EXPECT_EQ(state.photoJob(c.timer).waitMs, c.wait) << c.hideDelay << " " << c.timer;
    }
}

} // namespace
