/*
 * Tests the image scaler: half-even rounding of scaled lengths, target sizes with and without
 * smoothing, block means, nearest-pixel sampling, enlargement by repetition, and the errors for
 * scales that are not positive or leave no pixel. ScaleImage changes the Bitmap it is given in
 * place, so each case scales a copy and keeps the source to compare against. Most pixel tests run
 * both the Optimised and the Reference code on the same input. The last test checks that the two
 * agree on random pictures over many sizes and scales.
 */
#include "core/image/ScaleImage.h"

#include <gtest/gtest.h>

#include <random>

using namespace tvx;

namespace {

// Every pixel different, so a wrong source pixel shows.
Bitmap pattern(int width, int height) {
    Bitmap picture(width, height);
    // Each channel mixes x and y with different factors and keeps the low 8 bits; pixel (1, 0),
    // for example, is red 37, green 5, blue 1, that is 0x250501.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setRgb(x, y,
                           std::uint32_t((x * 37 + y * 11) & 0xFF) << 16 |
                               std::uint32_t((x * 5 + y * 101) & 0xFF) << 8 |
                               std::uint32_t((x ^ (y * 3)) & 0xFF));
    return picture;
}

// Sets every byte of the bitmap from a Mersenne Twister seeded here, so the same seed gives the
// same picture and a failing case can be repeated.
Bitmap noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Bitmap picture(width, height);
    for (std::size_t i = 0; i < picture.byteSize(); ++i)
        picture.data()[i] = std::uint8_t(random());
    return picture;
}

TEST(ScaleImage, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        // Each case is x * num / den, rounded. Exact halves go to the even neighbour: 5/2 = 2.5
        // gives 2, 7/2 = 3.5 gives 4, 25/10 = 2.5 gives 2. Other fractions go to the nearest, as
        // 14/3 = 4.67 gives 5.
        std::int64_t x, num, den, expected;
    } cases[] = {
        {5, 1, 2, 2},    {3, 1, 2, 2},   {7, 1, 2, 4},     {1, 1, 2, 0},   {103, 1, 2, 52},
        {101, 1, 2, 50}, {11, 1, 10, 1}, {15, 1, 10, 2},   {25, 1, 10, 2}, {16, 1, 10, 2},
        {14, 1, 3, 5},   {13, 1, 3, 4},  {100, 3, 1, 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.x, c.num, c.den), c.expected)
            << c.x << " * " << c.num << "/" << c.den;
}

// With smoothing only whole blocks count, so each side is floored: 3/2 gives 1, 103/2 = 51.5 gives
// 51. Without smoothing each side is rounded half-even: 3/2 = 1.5 gives 2, 103/2 gives 52.
// Enlarging and 1/1 give the same size either way.
TEST(ScaleImage, GivesTheSizesOfTheRules) {
    struct Case {
        Size source;
        std::int64_t num, den;
        Smoothing smoothing;
        Size expected;
    } cases[] = {
        {{5, 3}, 1, 2, Smoothing::On, {2, 1}},
        {{5, 3}, 1, 2, Smoothing::Off, {2, 2}},
        {{103, 101}, 1, 2, Smoothing::On, {51, 50}},
        {{103, 101}, 1, 2, Smoothing::Off, {52, 50}},
        {{1024, 768}, 1, 2, Smoothing::On, {512, 384}},
        {{100, 50}, 3, 1, Smoothing::On, {300, 150}},
        {{100, 50}, 3, 1, Smoothing::Off, {300, 150}},
        {{640, 480}, 1, 1, Smoothing::On, {640, 480}},
        {{640, 480}, 1, 1, Smoothing::Off, {640, 480}},
        {{19, 29}, 1, 10, Smoothing::On, {1, 2}},
        {{9, 29}, 1, 10, Smoothing::On, {0, 2}},
        {{2, 2}, 10, 1, Smoothing::On, {20, 20}},
        {{6, 4}, 2, 4, Smoothing::On, {3, 2}}, // reduced to 1/2 first
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledSize(c.source, {c.num, c.den}, c.smoothing), c.expected)
            << c.source.width << "x" << c.source.height << " at " << c.num << "/" << c.den;
}

TEST(ScaleImage, AveragesWholeBlocksWithTruncatedMeans) {
    // 5 x 3 at 1/2: the fifth column and the third row are not used.
    Bitmap picture(5, 3);
    picture.fillRgb(0xFFFFFF); // unused pixels would pull the means up
    picture.setRgb(0, 0, 0x000000);
    picture.setRgb(1, 0, 0x010203);
    picture.setRgb(0, 1, 0x020304);
    picture.setRgb(1, 1, 0x000001);
    picture.setRgb(2, 0, 0x0A0B0C);
    picture.setRgb(3, 0, 0x0A0B0C);
    picture.setRgb(2, 1, 0x0A0B0C);
    picture.setRgb(3, 1, 0x0A0B0D);
    for (const auto code : {ScaleCode::Optimised, ScaleCode::Reference}) {
        // Each code scales its own copy, because the call replaces the bitmap's contents.
        Bitmap scaled = picture;
        ScaleImage(scaled, {1, 2}, Smoothing::On, {}, code);
        ASSERT_EQ(scaled.width(), 2);
        ASSERT_EQ(scaled.height(), 1);
        // red (0+1+2+0)/4 = 0.75 -> 0, green (0+2+3+0)/4 = 1.25 -> 1, blue (0+3+4+1)/4 = 2
        EXPECT_EQ(scaled.rgb(0, 0), 0x000102u);
        // blue (12+12+12+13)/4 = 12.25 -> 12
        EXPECT_EQ(scaled.rgb(1, 0), 0x0A0B0Cu);
    }
}

// With all pixels white, an n x n block sums to 255 * n * n per channel, which is 25500 at 1/10.
// The one 254 red makes the red sum one short, and its truncated mean is 254, so a sum that
// wrapped would show as a wrong red.
TEST(ScaleImage, AveragesTheLargestSumsWithoutOverflow) {
    for (int n = 2; n <= 10; ++n) {
        Bitmap picture(n, n);
        picture.fillRgb(0xFFFFFF);
        picture.setRgb(n - 1, n - 1, 0xFEFFFF); // one short of 255 x n x n in red
        ScaleImage(picture, {1, n}, Smoothing::On);
        ASSERT_EQ(picture.width(), 1);
        EXPECT_EQ(picture.rgb(0, 0), 0xFEFFFFu) << "1/" << n;
    }
}

TEST(ScaleImage, ContractsWithoutSmoothingByPickingNearestPixels) {
    // 5 x 3 at 1/2 without smoothing is 2 x 2 (Round(2.5) = 2, Round(1.5) = 2). The centre of
    // target pixel x lies at source (x + 1/2) * 5/2: columns 1 and 3; rows 0 and 2.
    const Bitmap source = pattern(5, 3);
    for (const auto code : {ScaleCode::Optimised, ScaleCode::Reference}) {
        Bitmap scaled = source;
        ScaleImage(scaled, {1, 2}, Smoothing::Off, {}, code);
        ASSERT_EQ(scaled.width(), 2);
        ASSERT_EQ(scaled.height(), 2);
        EXPECT_EQ(scaled.rgb(0, 0), source.rgb(1, 0));
        EXPECT_EQ(scaled.rgb(1, 0), source.rgb(3, 0));
        EXPECT_EQ(scaled.rgb(0, 1), source.rgb(1, 2));
        EXPECT_EQ(scaled.rgb(1, 1), source.rgb(3, 2));
    }
}

// At 3/1, target pixel (x, y) must equal source (x / 3, y / 3) in integer division, so target
// columns 0 to 2 all repeat source column 0.
TEST(ScaleImage, EnlargesByRepeatingEveryPixelWhateverTheSmoothing) {
    const Bitmap source = pattern(100, 50);
    for (const auto smoothing : {Smoothing::On, Smoothing::Off}) {
        Bitmap scaled = source;
        ScaleImage(scaled, {3, 1}, smoothing);
        ASSERT_EQ(scaled.width(), 300);
        ASSERT_EQ(scaled.height(), 150);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(scaled.rgb(x, y), source.rgb(x / 3, y / 3)) << x << "," << y;
    }
}

// At 1/1 the result must equal the source in size and in every pixel, with either smoothing.
TEST(ScaleImage, LeavesThePictureAtOneToOne) {
    const Bitmap source = pattern(7, 5);
    for (const auto smoothing : {Smoothing::On, Smoothing::Off}) {
        Bitmap scaled = source;
        ScaleImage(scaled, {1, 1}, smoothing);
        EXPECT_EQ(scaled, source);
    }
}

TEST(ScaleImage, RefusesAScaleThatLeavesNoPixelAndKeepsThePicture) {
    struct Case {
        int width, height;
        std::int64_t den;
        Smoothing smoothing;
    } cases[] = {
        {9, 40, 10, Smoothing::On}, // narrower than the block
        {40, 2, 3, Smoothing::On},  // lower than the block
        {1, 1, 2, Smoothing::Off},  // Round(0.5) = 0
        {1, 30, 3, Smoothing::Off}, // Round(1/3) = 0
    };
    // The picture must be unchanged after the error, so a refused scale never leaves it half
    // scaled.
    for (const auto& c : cases) {
        const Bitmap source = pattern(c.width, c.height);
        Bitmap picture = source;
        EXPECT_THROW(ScaleImage(picture, {1, c.den}, c.smoothing), AreaTooSmallError);
        EXPECT_EQ(picture, source);
    }
    // The message names the source size and the scale as the caller gave it.
    Bitmap picture = pattern(9, 40);
    try {
        ScaleImage(picture, {1, 10}, Smoothing::On);
        FAIL() << "no error";
    } catch (const AreaTooSmallError& e) {
        EXPECT_STREQ(e.what(),
                     "The area of 9 x 40 pixels is too small for the capture scale 1/10.");
    }
}

// Zero or negative terms are checked only against the base Error type.
TEST(ScaleImage, RefusesScalesThatAreNotPositive) {
    Bitmap picture = pattern(4, 4);
    EXPECT_THROW(ScaleImage(picture, {0, 1}, Smoothing::On), Error);
    EXPECT_THROW(ScaleImage(picture, {1, 0}, Smoothing::On), Error);
    EXPECT_THROW(ScaleImage(picture, {-1, 2}, Smoothing::Off), Error);
}

// 23 rows at 1/4 give floor(23 / 4) = 5 target rows. The callback runs once per averaged row, so
// the 3 leftover rows are not reported.
TEST(ScaleImage, ReportsEveryAveragedRow) {
    Bitmap picture = pattern(30, 23);
    int rows = 0;
    ScaleImage(picture, {1, 4}, Smoothing::On, [&] { ++rows; });
    EXPECT_EQ(rows, 5);
}

// The row-wise code against the per-pixel statement of the rules, on sizes that leave partial
// blocks, single rows and columns, at every capture scale.
TEST(ScaleImage, OptimisedCodeMatchesTheReference) {
    // These include one-pixel lines and sizes that leave partial blocks at most k.
    const Size sizes[] = {{1, 1},   {1, 37},  {37, 1},   {2, 2},
                          {37, 23}, {64, 48}, {101, 99}, {13, 200}};
    unsigned seed = 1;
    for (const Size size : sizes) {
        const Bitmap source = noise(size.width, size.height, seed++);
        // Each k from 1 to 10 is tried as 1/k and as k/1, with and without smoothing.
        for (int k = 1; k <= 10; ++k) {
            for (const bool contract : {true, false}) {
                for (const auto smoothing : {Smoothing::On, Smoothing::Off}) {
                    const std::int64_t num = contract ? 1 : k, den = contract ? k : 1;
                    Bitmap fast = source, reference = source;
                    bool fastThrew = false, referenceThrew = false;
                    try {
                        ScaleImage(fast, {num, den}, smoothing, {}, ScaleCode::Optimised);
                    } catch (const AreaTooSmallError&) {
                        fastThrew = true;
                    }
                    try {
                        ScaleImage(reference, {num, den}, smoothing, {}, ScaleCode::Reference);
                    } catch (const AreaTooSmallError&) {
                        referenceThrew = true;
                    }
                    // Both codes must agree on refusing. A refused scale leaves both copies as the
                    // source, so the equality check below holds in that case too.
                    ASSERT_EQ(fastThrew, referenceThrew);
                    ASSERT_EQ(fast, reference)
                        << size.width << "x" << size.height << " at " << num << "/" << den
                        << (smoothing == Smoothing::On ? " smoothed" : " sampled");
                }
            }
        }
    }
}

} // namespace
