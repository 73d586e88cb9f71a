// The notification icon's texts and icon sequence.

#include "tarvex/TrayStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace tvx;

// Passing true gives the two-line form joined by CR LF; false puts the same two parts on one line
// joined by "; ".
TEST(TrayStatus, IdleHintOnEitherTray) {
    EXPECT_EQ(IdleHint(true), "Tarvex v.3.0\r\nClick to capture.");
    EXPECT_EQ(IdleHint(false), "Tarvex v.3.0; Click to capture.");
}

// Elapsed and interval are in milliseconds; expected is the exact hint text.
struct TimingCase {
    std::uint32_t elapsed, interval;
    const char* expected;
};

// Both values are cut to whole seconds, not rounded: 1999 ms gives 1, 1500 gives 1, 500 gives 0.
// Only exactly 1 takes "second"; 0 takes the plural.
TEST(TrayStatus, TimingHintCountsWholeSecondsWithPlurals) {
    const TimingCase cases[] = {
        {3000, 10000, "Capture Timer\r\n3 seconds of 10 seconds"},
        {1999, 1500, "Capture Timer\r\n1 second of 1 second"}, // 1500 ms is one whole second
        {999, 500, "Capture Timer\r\n0 seconds of 0 seconds"}, // 500 ms: zero, plural
        {2000, 2000, "Capture Timer\r\n2 seconds of 2 seconds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimingHint(true, c.elapsed, c.interval), c.expected) << c.elapsed;
    EXPECT_EQ(TimingHint(false, 1000, 3000), "Capture Timer; 1 second of 3 seconds");
}

TEST(TrayStatus, RecordingHintClockAndFrames) {
    // 65000 ms is 65 s, so 00:01:05.
    EXPECT_EQ(RecordingHint(true, 65000, 650), "Recording...\r\n00:01:05\r\n650 frames");
    // 3600000 + 3540000 + 59999 = 7199999 ms; the last 999 ms are dropped, giving 01:59:59. The
    // frame count is never made singular ("1 frames").
    EXPECT_EQ(RecordingHint(false, 3600000 + 59 * 60000 + 59999, 1),
              "Recording...; 01:59:59; 1 frames");
    // Ten hours and more keep counting hours.
    EXPECT_EQ(RecordingHint(false, 36000000, 0), "Recording...; 10:00:00; 0 frames");
}

TEST(TrayStatus, ElapsedTicksAcrossTheWrap) {
    // The count is unsigned, so the subtraction wraps: 5 − (2^32 − 5) = 10 mod 2^32.
    EXPECT_EQ(ElapsedTicks(5, 0xFFFFFFFBu), 10u);
    EXPECT_EQ(ElapsedTicks(1500, 500), 1000u);
}

// The tray offers the index after the shown one, the window adjusts, the tray advances.
std::vector<int> cycle(bool videoMode, int steps) {
    std::vector<int> shown{0};
    int index = 0;
    for (int i = 0; i < steps; ++i) {
        // CycleIconIndex gets the index the tray would show next and the current one. Its result
        // is set as current, and the next line advances it by one. So each shown value is the
        // returned index plus one.
        index = CycleIconIndex(videoMode, (index + 1) % TrayImageCount, index);
        index = (index + 1) % TrayImageCount;
        shown.push_back(index);
    }
    return shown;
}

TEST(TrayStatus, PhotoTimingAlternatesCameraAndClock) {
    // Five steps give six entries, because the starting 0 is counted too.
    EXPECT_EQ(cycle(false, 5), (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

TEST(TrayStatus, RecordingAlternatesCameraAndRecordMark) {
    EXPECT_EQ(cycle(true, 5), (std::vector<int>{0, 2, 0, 2, 0, 2}));
}

TEST(TrayStatus, MenuCaptions) {
    EXPECT_EQ(TakePhotoCaption(false, false), "Take Photo");
    EXPECT_EQ(TakePhotoCaption(true, false), "Start Recording");
    EXPECT_EQ(TakePhotoCaption(true, true), "Stop Recording");
    // The first argument is video mode. Only a running recording in video mode hides the item.
    EXPECT_TRUE(ShowHideVisible(false, true));  // a photo being timed: Cancel Timing
    EXPECT_FALSE(ShowHideVisible(true, true));  // a recording: no item
    EXPECT_TRUE(ShowHideVisible(true, false));
    EXPECT_EQ(ShowHideCaption(true, false), "Cancel Timing");
    EXPECT_EQ(ShowHideCaption(true, true), "Cancel Timing");
    EXPECT_EQ(ShowHideCaption(false, true), "Hide");
    EXPECT_EQ(ShowHideCaption(false, false), "Show");
}

} // namespace
