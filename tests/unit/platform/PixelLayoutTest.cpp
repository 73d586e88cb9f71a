/*
 * Tests PixelLayout, which turns one row of screen pixels into 3-byte blue, green, red pixels. The
 * cases set, in order, bits per pixel, row padding in bits, a big-endian flag and the red, green
 * and blue masks. The tests cover conversion of the common layouts, writes that stop at the end of
 * the row, row length with padding, and refusal of layouts that cannot be read.
 */
#include "platform/x11/PixelLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tvx;

namespace {

// In the 16-bit case, 0x8420 (bytes 0x20, 0x84) holds red 16 of 31 and green 33 of 63. These scale
// to 132 (0x84) and 134 (0x86), which come out blue first as 0x00, 0x86, 0x84.
TEST(PixelLayout, ConvertsTheCommonLayoutsToBlueGreenRed) {
    struct Case {
        const char* name;
        PixelLayout layout;
        std::vector<std::uint8_t> row; // two pixels
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"32-bit little-endian 0x00RRGGBB",
         {32, 32, false, 0xFF0000, 0x00FF00, 0x0000FF},
         {0x01, 0x02, 0x03, 0xAA, 0x04, 0x05, 0x06, 0xBB},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
        {"32-bit big-endian 0x00RRGGBB",
         {32, 32, true, 0xFF0000, 0x00FF00, 0x0000FF},
         {0xAA, 0x03, 0x02, 0x01, 0xBB, 0x06, 0x05, 0x04},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
        {"32-bit with red and blue swapped",
         {32, 32, false, 0x0000FF, 0x00FF00, 0xFF0000},
         {0x03, 0x02, 0x01, 0x00, 0x06, 0x05, 0x04, 0x00},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
        {"24-bit packed",
         {24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
        {"16-bit 5-6-5: white, and red 16 of 31 (131.6 -> 132) with green 33 of 63 (133.6 -> 134)",
         {16, 32, false, 0xF800, 0x07E0, 0x001F},
         {0xFF, 0xFF, 0x20, 0x84},
         {0xFF, 0xFF, 0xFF, 0x00, 0x86, 0x84}},
        {"15-bit 5-5-5",
         {16, 32, false, 0x7C00, 0x03E0, 0x001F},
         {0x1F, 0x00, 0x00, 0x7C},
         {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.layout.isSupported()) << c.name;
        // The output starts filled with 0x77, so a byte the conversion skips shows up as a
        // mismatch.
        std::vector<std::uint8_t> out(6, 0x77);
        c.layout.convertRow(c.row.data(), out.data(), 2);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(PixelLayout, WritesNoByteBeyondTheRow) {
    // The fast path copies 4 bytes a pixel; the last pixel must not spill into what follows.
    const PixelLayout layout;
    for (int width = 1; width <= 9; ++width) {
        std::vector<std::uint8_t> in(std::size_t(width) * 4, 0x11);
        // One byte more than the 3 a pixel, kept at 0x77, catches any spill past the row.
        std::vector<std::uint8_t> out(std::size_t(width) * 3 + 1, 0x77);
        layout.convertRow(in.data(), out.data(), width);
        for (int i = 0; i < width * 3; ++i)
            ASSERT_EQ(out[std::size_t(i)], 0x11) << width;
        EXPECT_EQ(out.back(), 0x77) << "width " << width;
    }
}

TEST(PixelLayout, PadsRowsAndRefusesWhatItCannotRead) {
    const PixelLayout padded32{24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF};
    EXPECT_EQ(padded32.bytesPerLine(5), 16u); // 15 bytes padded to 16
    const PixelLayout padded16{16, 32, false, 0xF800, 0x07E0, 0x001F};
    // 3 pixels of 2 bytes are 6 bytes, padded to 8.
    EXPECT_EQ(padded16.bytesPerLine(3), 8u);
    EXPECT_EQ(PixelLayout{}.bytesPerLine(640), 2560u);

    // Each layout here should be refused: too few bits, masks not in one run, or a zero mask.
    const PixelLayout unsupported[] = {
        {8, 32, false, 0xE0, 0x1C, 0x03},              // palette screens
        {32, 32, false, 0xFF00FF, 0x00FF00, 0x0000FF}, // a mask with a gap
        {32, 32, false, 0, 0x00FF00, 0x0000FF},        // no red
    };
    for (const auto& layout : unsupported)
        EXPECT_FALSE(layout.isSupported());
}

} // namespace
