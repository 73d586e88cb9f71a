/*
 * Tests TFraction, a signed 64-bit fraction, and the camera scale steps built on it. The TFraction
 * tests cover how Make normalises values, where it throws overflow_error, and the results of Text
 * and Value. The CaptureScale tests use ZoomIn, ZoomOut and ZoomCycle over the 19 scales from 1/10
 * to 10/1. They check that the steps stop at the ends, that the cycle wraps around, and that
 * ZoomLabelText gives each scale's label.
 */
#include "core/image/CaptureScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

using namespace tvx;

namespace {

// The int64 limits drive the edge cases where reducing or moving the sign could overflow.
constexpr std::int64_t Min64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();

TEST(TFraction, MakeReducesAndMovesTheSignToTheNumerator) {
    struct Case {
        std::int64_t num, den, wantNum, wantDen;
    };
    // Make divides by the gcd and moves a negative denominator's sign to the numerator. A zero
    // denominator and a zero numerator are left unreduced: 0/5 stays 0/5. In {2, Min64}, the gcd
    // of 2 gives 1/(Min64/2), and flipping both signs gives -1/-(Min64/2).
    const Case cases[] = {
        {6, 4, 3, 2},       {-6, 4, -3, 2},   {6, -4, -3, 2},   {-6, -4, 3, 2},
        {7, 13, 7, 13},     {10, 10, 1, 1},   {0, 5, 0, 5},     {0, -5, 0, 5},
        {5, 0, 5, 0},       {-5, 0, -5, 0},   {0, 0, 0, 0},     {1, 10, 1, 10},
        {Min64, 2, Min64 / 2, 1},             {Max64, Max64, 1, 1},
        {Min64, Min64, 1, 1},                 {2, Min64, -1, -(Min64 / 2)},
    };
    for (const auto& c : cases) {
        const TFraction f = TFraction::Make(c.num, c.den);
        EXPECT_EQ(f.Num, c.wantNum) << c.num << "/" << c.den;
        EXPECT_EQ(f.Den, c.wantDen) << c.num << "/" << c.den;
    }
}

TEST(TFraction, MakeRefusesWhatInt64CannotHold) {
    // 1/Min64 would need a denominator of -Min64 to carry the sign up. Min64/-1 would need a
    // numerator of -Min64. Neither fits in int64.
    EXPECT_THROW(TFraction::Make(1, Min64), std::overflow_error);
    EXPECT_THROW(TFraction::Make(Min64, -1), std::overflow_error);
}

TEST(TFraction, ValueAndText) {
    EXPECT_EQ(TFraction::Make(1, 3).Text(), "1/3");
    // Text prints the normalised form, so 4/-2 becomes "-2/1" rather than "-2".
    EXPECT_EQ(TFraction::Make(4, -2).Text(), "-2/1");
    EXPECT_DOUBLE_EQ(double(TFraction::Make(1, 4).Value()), 0.25);
    EXPECT_NEAR(double(TFraction::Make(1, 3).Value()), 1.0 / 3, 1e-15);
}

// Every scale the camera window can hold, smallest first.
std::vector<TFraction> allScales() {
    // Builds 1/10 down to 1/2, then 1/1 up to 10/1: 9 + 10 = 19 scales.
    std::vector<TFraction> scales;
    for (std::int64_t d = 10; d >= 2; --d)
        scales.push_back({1, d});
    for (std::int64_t n = 1; n <= 10; ++n)
        scales.push_back({n, 1});
    return scales;
}

TEST(CaptureScale, ZoomInAndOutStepThroughTheRange) {
    struct Case {
        TFraction from, in, out;
    };
    // Each case gives a starting scale and the results of one zoom-in and one zoom-out from it.
    const Case cases[] = {
        {{1, 10}, {1, 9}, {1, 10}}, // the bottom stays on zoom-out
        {{1, 9}, {1, 8}, {1, 10}},
        {{1, 2}, {1, 1}, {1, 3}},
        {{1, 1}, {2, 1}, {1, 2}},
        {{2, 1}, {3, 1}, {1, 2}}, // zoom-out from 2 X skips 1 X
        {{9, 1}, {10, 1}, {8, 1}},
        {{10, 1}, {10, 1}, {9, 1}}, // the top stays on zoom-in
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomIn(c.from), c.in) << c.from.Text();
        EXPECT_EQ(ZoomOut(c.from), c.out) << c.from.Text();
    }
    // No step ever leaves the range.
    const auto scales = allScales();
    for (const auto& s : scales) {
        // ZoomCycle is checked here too, so no step from any scale lands outside the list.
        for (const TFraction next : {ZoomIn(s), ZoomOut(s), ZoomCycle(s)})
            EXPECT_NE(std::find(scales.begin(), scales.end(), next), scales.end()) << s.Text();
    }
}

TEST(CaptureScale, LabelClicksCycleThroughEveryScale) {
    TFraction scale{1, 1};
    std::vector<std::string> labels;
    // 19 clicks from 1 X pass through every scale once: up to 10 X, wrap to 1/10, then back to 1
    // X. Whole scales are labelled "n X" and fractions "1/d".
    for (int click = 0; click < 19; ++click) {
        scale = ZoomCycle(scale);
        labels.push_back(ZoomLabelText(scale));
    }
    const std::vector<std::string> expected = {
        "2 X",  "3 X", "4 X", "5 X", "6 X", "7 X", "8 X", "9 X", "10 X", "1/10",
        "1/9",  "1/8", "1/7", "1/6", "1/5", "1/4", "1/3", "1/2", "1 X"};
    EXPECT_EQ(labels, expected);
}

TEST(CaptureScale, RepeatedKeysStopAtTheEnds) {
    TFraction scale{1, 1};
    // Ten zoom-outs take 1 X down to 1/10. The two extra ones stay there.
    for (int i = 0; i < 12; ++i)
        scale = ZoomOut(scale);
    EXPECT_EQ(scale, (TFraction{1, 10}));
    // Nine zoom-ins go from 1/10 back to 1/1.
    for (int i = 0; i < 9; ++i)
        scale = ZoomIn(scale);
    EXPECT_EQ(scale, (TFraction{1, 1}));
    // Twenty zoom-ins are more than the nine steps to 10 X, so the scale stops at the top.
    for (int i = 0; i < 20; ++i)
        scale = ZoomIn(scale);
    EXPECT_EQ(ZoomLabelText(scale), "10 X");
}

} // namespace
