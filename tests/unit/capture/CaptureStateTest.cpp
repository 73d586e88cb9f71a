// The shutter's decisions and the large-area rule, without a window.

#include "capture/CaptureState.h"

#include <gtest/gtest.h>

namespace {

using namespace tvx;

struct ShutterCase {
    const char* name;
    bool videoMode, busy, encoding, optionsVisible;
    ShutterSender sender;
    ShutterAction expected;
};

TEST(CaptureState, ShutterDecisionsInTheirOrder) {
    using A = ShutterAction;
    using S = ShutterSender;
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
        CaptureState state;
        state.VideoMode = c.videoMode;
        state.Busy = c.busy;
        state.Encoding = c.encoding;
        EXPECT_EQ(DecideShutter(state, c.sender, c.optionsVisible), c.expected) << c.name;
    }
}

struct AreaCase {
    std::int64_t width, height, num, den, expected;
};

TEST(CaptureState, ScaledAreaRoundsHalfToEven) {
    const AreaCase cases[] = {
        {1024, 768, 1, 1, 786432},  // the whole desktop at 1 X: asked
        {1024, 768, 1, 3, 87381},   // 786432 / 9 = 87381.33: not asked
        {100, 100, 2, 1, 40000},
        {1, 2, 1, 2, 0},            // 0.5 rounds to the even 0
        {3, 2, 1, 2, 2},            // 1.5 rounds to the even 2
        {500, 200, 1, 1, 100000},   // exactly the limit: not asked
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledArea(c.width, c.height, TFraction{c.num, c.den}), c.expected)
            << c.width << "x" << c.height << " at " << c.num << "/" << c.den;
    EXPECT_FALSE(ScaledArea(500, 200, TFraction{1, 1}) > LargeAreaLimit);
    EXPECT_TRUE(ScaledArea(1024, 768, TFraction{1, 1}) > LargeAreaLimit);
}

TEST(CaptureState, ModeSwitchWaitsForTheCapture) {
    CaptureState state;
    EXPECT_TRUE(CanSwitchMode(state));
    state.Busy = true;
    EXPECT_FALSE(CanSwitchMode(state));
}

TEST(CaptureState, TargetOfTheChosenType) {
    CaptureState state;
    state.CaptureType = CaptureType::AroundMouse;
    state.Settings.CaptureSize = {200, 100};
    state.Settings.CaptureRect = {1, 2, 3, 4};
    const CaptureTarget target = state.target();
    EXPECT_EQ(target.type, CaptureType::AroundMouse);
    EXPECT_EQ(target.CaptureSize, (Point{200, 100}));
}

} // namespace
