/*
 * Checks the text forms of sizes and durations, and the integer arithmetic behind audio lengths
 * and bit rates. Each case pairs an input with the exact text or number expected.
 */
#include "core/text/PropertyText.h"

#include <gtest/gtest.h>

using namespace tvx;

TEST(PropertyText, SizeLines) {
    const struct {
        std::int64_t n;
        const char* shortSize;
        const char* grouped;
    } cases[] = {
        {0, "0 Bytes", "0"},
        {999, "999 Bytes", "999"},
        {1000, "1000 Bytes", "1,000"},
        {1024, "1024 Bytes", "1,024"},
        {1025, "1.00 KB", "1,025"},
        {1535, "1.50 KB", "1,535"},
        {1048576, "1024.00 KB", "1,048,576"},
        {1048577, "1.00 MB", "1,048,577"},
        {1000005, "976.57 KB", "1,000,005"},
        {1234567, "1.18 MB", "1,234,567"},
        {3000000000, "2861.02 MB", "3,000,000,000"}, // past a signed 32-bit count
        {INT64_MAX, "8796093022208.00 MB", "9,223,372,036,854,775,807"},
        {-1234, "-1234 Bytes", "-1,234"},
        {INT64_MIN, "-9223372036854775808 Bytes", "-9,223,372,036,854,775,808"},
    };
    // Sizes up to 1024 stay in bytes, sizes up to 1048576 are divided by 1024 into KB, and larger
    // ones go to MB, rounded to two places: 1535/1024 = 1.499 shows as 1.50. Negative sizes stay
    // in bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(ShortSize(c.n), c.shortSize) << c.n;
        EXPECT_EQ(GroupedSize(c.n), c.grouped) << c.n;
    }
    // The optional second argument replaces the decimal point.
    EXPECT_EQ(ShortSize(1025, ','), "1,00 KB");
    EXPECT_EQ(ShortSize(1048577, ','), "1,00 MB");
}

TEST(PropertyText, Durations) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00"},    {59, "00:59"},    {60, "01:00"},       {123, "02:03"},
                 {5999, "99:59"}, {6000, "100:00"}, {600061, "10001:01"}};
    // Minutes are never folded into hours: 600061 s is 10001 minutes and 1 second.
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(c.seconds), c.text);
    // 1234 frames at 100 ms: 123.4 s, truncated
    EXPECT_EQ(BoaDurationSeconds(1234, 100), 123);
    // The product of the two largest 32-bit counts still fits in 64 bits before the division by
    // 1000.
    EXPECT_EQ(BoaDurationSeconds(2147483647, 2147483647), 4611686014132420);
}

TEST(PropertyText, WaveDurationAndBitRate) {
    // 44100 Hz, 16 bits, stereo: 176400 bytes a second
    EXPECT_EQ(WaveDurationMs(176400, 176400), 1000);
    // The 88 spare bytes are 88 × 1000 / 176400 = 0.4988 ms, which rounds down.
    EXPECT_EQ(WaveDurationMs(176400 * 61 + 88, 176400), 61000);
    EXPECT_EQ(WaveDurationMs(176400 * 61 + 89, 176400), 61001); // 0.5045 ms rounds up
    EXPECT_EQ(WaveDurationMs(12345, 0), 0);
    EXPECT_EQ(WaveDurationMs(0xFFFFFFFFu, 8000), 536870912); // 536870.911875 s, no overflow
    // The bit rate is rate × channels × bits / 1000, rounded to nearest: 1411200 gives 1411 and
    // 352800 gives 353.
    EXPECT_EQ(WaveBitRateKbps(44100, 2, 16), 1411);
    EXPECT_EQ(WaveBitRateKbps(11025, 1, 8), 88);  // 88.2
    EXPECT_EQ(WaveBitRateKbps(22050, 2, 8), 353); // 352.8
    EXPECT_EQ(WaveBitRateKbps(8000, 1, 8), 64);
}
