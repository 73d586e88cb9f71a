/*
 * Tests PeakLevel, the largest sample magnitude of a buffer as a percentage of full scale capped
 * at 100, and LevelBlockAt, which finds the block of a given number of milliseconds that holds a
 * frame, with blocks counted from the first sample. Formats without a level give 0 and no blocks.
 */
#include "core/formats/WaveLevel.h"

#include "support/ToneWave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace tvx;
using tvx::testing::IeeeFloatTag;
using tvx::testing::toneWave;

namespace {

// blockAlign is whole bytes per frame, truncated, so 12 bits mono gives 1; avgBytesPerSec follows
// from it.
TWaveFormat formatOf(std::uint16_t tag, std::uint16_t bits, std::uint16_t channels,
                     std::uint32_t rate = 44100) {
    TWaveFormat format;
    format.formatTag = tag;
    format.bitsPerSample = bits;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.blockAlign = std::uint16_t(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

} // namespace

TEST(WaveLevel, ToneReadsItsAmplitudeInEveryLayout) {
    const struct {
        std::uint16_t tag, bits, channels;
        double amplitude;
    } cases[] = {
        {TWaveFormat::Pcm, 8, 1, 0.5},  {TWaveFormat::Pcm, 8, 2, 1.0},
        {TWaveFormat::Pcm, 16, 1, 0.3}, {TWaveFormat::Pcm, 16, 2, 1.0},
        {TWaveFormat::Pcm, 24, 1, 0.7}, {TWaveFormat::Pcm, 32, 2, 0.25},
        {IeeeFloatTag, 32, 1, 0.9},     {TWaveFormat::Pcm, 16, 1, 0.0},
    };
    for (const auto& c : cases) {
        // The peak of each 50 ms tone must be within one point of amplitude × 100.
        const TWave wave = toneWave(c.tag, c.bits, c.channels, 22050, 0.05, c.amplitude);
        EXPECT_NEAR(PeakLevel(wave.Format(), wave.Data(), wave.DataSize()), c.amplitude * 100, 1)
            << c.bits << " bits, tag " << c.tag;
    }
}

TEST(WaveLevel, ExtremeAndOddSamples) {
    const auto level16 = [](std::vector<std::uint8_t> bytes) {
        return PeakLevel(formatOf(TWaveFormat::Pcm, 16, 1), bytes.data(), bytes.size());
    };
    // Full scale is reached from both sides: -32768 and 32767 both give 100.
    EXPECT_EQ(level16({0x00, 0x80}), 100); // -32768, the negative full scale
    EXPECT_EQ(level16({0xFF, 0x7F}), 100); // 32767
    EXPECT_EQ(level16({0x00, 0x40}), 50);  // 16384
    // Only the whole first sample, 0, is measured; the trailing 0xFF does not raise the level.
    EXPECT_EQ(level16({0x00, 0x00, 0xFF}), 0) << "a byte of a sample cut off counts";
    EXPECT_EQ(level16({}), 0);

    // 8-bit samples are unsigned around 128, so 128 is silence and 0 reaches full scale.
    const std::uint8_t silence8[] = {128, 128, 128};
    const std::uint8_t loud8[] = {128, 0, 128}; // 0 is the lowest unsigned sample
    EXPECT_EQ(PeakLevel(formatOf(TWaveFormat::Pcm, 8, 1), silence8, 3), 0);
    EXPECT_EQ(PeakLevel(formatOf(TWaveFormat::Pcm, 8, 1), loud8, 3), 100);

    const std::uint8_t low24[] = {0x00, 0x00, 0x80}; // -8388608
    EXPECT_EQ(PeakLevel(formatOf(TWaveFormat::Pcm, 24, 1), low24, 3), 100);
    const std::uint8_t low32[] = {0x00, 0x00, 0x00, 0x80}; // INT32_MIN
    EXPECT_EQ(PeakLevel(formatOf(TWaveFormat::Pcm, 32, 1), low32, 4), 100);

    // With 8 bytes only NaN and 0.25 are seen, giving 25; with 12, -3.0 is included and capped at
    // 100.
    const float floats[] = {std::numeric_limits<float>::quiet_NaN(), 0.25f, -3.0f};
    std::uint8_t floatBytes[sizeof floats];
    std::memcpy(floatBytes, floats, sizeof floats);
    EXPECT_EQ(PeakLevel(formatOf(IeeeFloatTag, 32, 1), floatBytes, 8), 25) << "NaN passed over";
    EXPECT_EQ(PeakLevel(formatOf(IeeeFloatTag, 32, 1), floatBytes, 12), 100) << "beyond 1.0";

    // Layouts without a level: compressed, 12 bits, 64-bit floats.
    const std::uint8_t loud[8] = {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F};
    EXPECT_EQ(PeakLevel(formatOf(2, 4, 1), loud, 8), 0);
    EXPECT_EQ(PeakLevel(formatOf(TWaveFormat::Pcm, 12, 1), loud, 8), 0);
    EXPECT_EQ(PeakLevel(formatOf(IeeeFloatTag, 64, 1), loud, 8), 0);
}

TEST(WaveLevel, BlocksFollowEachOtherFromTheFirstSample) {
    // 44100 Hz, 16-bit stereo: 4 bytes a frame, 4410 frames (17640 bytes) in 100 ms.
    const TWaveFormat stereo = formatOf(TWaveFormat::Pcm, 16, 2);
    // Blocks are 4410 frames long, so the third starts at byte 35280 and holds only the 1180
    // frames left, 4720 bytes.
    const std::size_t data = 4 * 10000; // 10000 frames: two whole blocks and 1180 frames
    const struct {
        std::int64_t frame;
        std::size_t offset, size;
    } cases[] = {
        {0, 0, 17640},       {4409, 0, 17640},    {4410, 17640, 17640}, {8819, 17640, 17640},
        {8820, 35280, 4720}, {9999, 35280, 4720}, {10000, 0, 0}, // past the end
        {-1, 0, 0},
    };
    // A frame past the end, or a negative one, gives an empty block at 0.
    for (const auto& c : cases) {
        const LevelBlock block = LevelBlockAt(stereo, data, c.frame, 100);
        EXPECT_EQ(block.offset, c.offset) << "frame " << c.frame;
        EXPECT_EQ(block.size, c.size) << "frame " << c.frame;
    }
    // A rate so low that 100 ms holds no whole frame still gives blocks of one frame.
    const LevelBlock tiny = LevelBlockAt(formatOf(TWaveFormat::Pcm, 8, 1, 5), 10, 7, 100);
    // At 5 Hz, 100 ms is half a frame, which is raised to one 1-byte frame, so frame 7 starts at
    // byte 7.
    EXPECT_EQ(tiny.offset, 7u);
    EXPECT_EQ(tiny.size, 1u);
    // A format without a level, or no channel at all, has no blocks.
    EXPECT_EQ(LevelBlockAt(formatOf(2, 4, 1), 1000, 0, 100).size, 0u);
    // Zero channels make blockAlign 0, which also yields no block.
    EXPECT_EQ(LevelBlockAt(formatOf(TWaveFormat::Pcm, 16, 0), 1000, 0, 100).size, 0u);
}
