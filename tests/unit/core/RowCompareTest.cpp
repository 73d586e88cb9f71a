#include "core/image/RowCompare.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace tvx;

// The word-at-a-time comparison against the pixel-by-pixel reference, over rows that differ in
// one byte of one pixel, in many bytes, or not at all, from every start to every end; and over a
// row and itself shifted by one pixel, which is how colour changes are found.
TEST(RowCompare, WordsFindWhatPixelsFind) {
    std::mt19937 rng(5);
    for (int width : {0, 1, 2, 3, 5, 8, 11, 17, 64}) {
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<std::uint8_t> a(std::size_t(width) * 3 + 3), b;
            for (auto& byte : a)
                byte = std::uint8_t(rng() % 3); // few values: long equal stretches
            b = a;
            const int changes = int(rng() % 4);
            for (int i = 0; i < changes && width > 0; ++i)
                b[rng() % (std::size_t(width) * 3)] ^= std::uint8_t(1u << (rng() % 8));
            for (int from = 0; from <= width; ++from) {
                for (int end = from; end <= width; ++end) {
                    SCOPED_TRACE(testing::Message() << width << " " << from << ".." << end);
                    EXPECT_EQ(
                        firstDifferentPixel(a.data(), b.data(), from, end),
                        firstDifferentPixel(a.data(), b.data(), from, end, RowCompare::Pixels));
                    if (end > 0) {
                        const int shiftedEnd = std::max(from, end - 1);
                        EXPECT_EQ(firstDifferentPixel(a.data() + 3, a.data(), from, shiftedEnd),
                                  firstDifferentPixel(a.data() + 3, a.data(), from, shiftedEnd,
                                                      RowCompare::Pixels));
                    }
                }
            }
        }
    }
}

TEST(RowCompare, EqualPixelNeedsAllThreeBytes) {
    const std::vector<std::uint8_t> a{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1};
    const std::vector<std::uint8_t> b{1, 2, 0, 0, 5, 6, 7, 8, 9, 1, 1, 1};
    EXPECT_EQ(firstEqualPixel(a.data(), b.data(), 0, 4), 2);
    EXPECT_EQ(firstEqualPixel(a.data(), b.data(), 3, 4), 3);
    EXPECT_EQ(firstEqualPixel(a.data(), b.data(), 0, 2), 2); // none in range: the end
    EXPECT_EQ(firstDifferentPixel(a.data(), b.data(), 0, 4), 0);
    EXPECT_EQ(firstDifferentPixel(a.data(), b.data(), 2, 4), 4);
}
