#include "core/image/BmpReader.h"

#include "LeBytes.h"

#include "core/Error.h"
#include "core/image/PictureLimit.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

// A bitmap file by hand: the file header, a BITMAPINFOHEADER of headerSize bytes (longer ones
// are padded with zeros), then the pixel bytes as given.
LeBytes bmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
            const std::vector<std::uint8_t>& pixels, std::uint32_t compression = 0,
            std::uint32_t headerSize = 40) {
    LeBytes b;
    b.text("BM").u32(0).u32(0).u32(14 + headerSize); // bfSize unused, reserved, bfOffBits
    b.u32(headerSize).u32(std::uint32_t(width)).u32(std::uint32_t(height)).u16(1).u16(bits);
    b.u32(compression).u32(0).u32(0).u32(0).u32(0).u32(0);
    for (std::uint32_t i = 40; i < headerSize; ++i)
        b.u8(0);
    return b.bytes(pixels);
}

Bitmap read(const LeBytes& file) {
    MemoryStream stream(file.v);
    return readBmp(stream);
}

std::string failure(const LeBytes& file) {
    try {
        read(file);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(BmpReader, ReadsTwentyFourBitRowsBottomUpWithPadding) {
    // 2 x 2: rows of 6 bytes padded to 8, bottom row first, blue green red.
    const Bitmap b = read(bmp(2, 2, 24,
                              {0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0,    // bottom row
                               0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0})); // top row
    ASSERT_EQ(b.width(), 2);
    ASSERT_EQ(b.height(), 2);
    EXPECT_EQ(b.rgb(0, 0), 0x112233u);
    EXPECT_EQ(b.rgb(1, 0), 0x445566u);
    EXPECT_EQ(b.rgb(0, 1), 0x778899u);
    EXPECT_EQ(b.rgb(1, 1), 0xAABBCCu);
}

TEST(BmpReader, ReadsTopDownAndThirtyTwoBitPicturesAndLongerHeaders) {
    // A negative height stores the top row first; the fourth byte of 32-bit pixels is dropped.
    const Bitmap topDown = read(bmp(1, -2, 32, {1, 2, 3, 0xFF, 4, 5, 6, 0xFF}));
    EXPECT_EQ(topDown.rgb(0, 0), 0x030201u);
    EXPECT_EQ(topDown.rgb(0, 1), 0x060504u);
    // A V5 header (124 bytes) is read as far as the picture needs.
    EXPECT_EQ(read(bmp(1, 1, 24, {7, 8, 9, 0}, 0, 124)).rgb(0, 0), 0x090807u);
    // Colour masks of the usual layout, after a 40-byte header or inside a V5 one.
    const auto masks = LeBytes().u32(0xFF0000).u32(0xFF00).u32(0xFF).v;
    auto withMasks = masks;
    withMasks.insert(withMasks.end(), {1, 2, 3, 0});
    LeBytes shortHeader = bmp(1, 1, 32, withMasks, 3);
    shortHeader.v[10] = 14 + 40 + 12; // the pixels after the masks
    EXPECT_EQ(read(shortHeader).rgb(0, 0), 0x030201u);
    LeBytes v5 = bmp(1, 1, 32, {4, 5, 6, 0}, 3, 124);
    std::copy(masks.begin(), masks.end(), v5.v.begin() + 54);
    EXPECT_EQ(read(v5).rgb(0, 0), 0x060504u);
    // The last row may lack its padding.
    const Bitmap unpadded = read(bmp(1, 2, 24, {1, 1, 1, 0, 2, 2, 2}));
    EXPECT_EQ(unpadded.rgb(0, 0), 0x020202u);
}

TEST(BmpReader, RefusesWhatItCannotReadWithAClearText) {
    struct Case {
        const char* what;
        LeBytes file;
        std::string expected;
    } cases[] = {
        {"8 bits", bmp(1, 1, 8, {0, 0, 0, 0}),
         "Only uncompressed bitmaps of 24 or 32 bits per pixel can be read; this one has 8 bits "
         "per pixel"},
        {"RLE", bmp(1, 1, 24, {0, 0, 0, 0}, 1),
         "Only uncompressed bitmaps of 24 or 32 bits per pixel can be read; this one is "
         "compressed"},
        {"other masks", bmp(1, 1, 32, LeBytes().u32(0xFF).u32(0xFF00).u32(0xFF0000).u32(0).v, 3),
         "Only uncompressed bitmaps of 24 or 32 bits per pixel can be read; this one has colour "
         "masks other than 8 bits of blue, green, red"},
        {"24-bit masks", bmp(1, 1, 24, std::vector<std::uint8_t>(16), 3),
         "Only uncompressed bitmaps of 24 or 32 bits per pixel can be read; this one is "
         "compressed"},
        {"rows missing", bmp(4, 4, 24, std::vector<std::uint8_t>(47)), InvalidBitmapText},
        {"no magic", LeBytes().text("XX").u32(0), InvalidBitmapText},
        {"header cut", LeBytes().text("BM").u32(0).u32(0).u32(54).u32(40).u32(1),
         InvalidBitmapText},
        {"zero width", bmp(0, 1, 24, {}), InvalidBitmapText},
        {"zero height", bmp(1, 0, 24, {}), InvalidBitmapText},
        {"negative width", bmp(-1, 1, 24, {0, 0, 0, 0}), InvalidBitmapText},
        // Checked before anything is allocated: the file holds only the headers.
        {"huge", bmp(1 << 20, 1 << 20, 24, {}), PictureTooLargeText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.file), c.expected) << c.what;
}

TEST(BmpReader, RefusesPixelsThatStartInsideTheHeaders) {
    LeBytes file = bmp(1, 1, 24, {1, 2, 3, 0});
    file.v[10] = 20; // bfOffBits inside the info header
    EXPECT_EQ(failure(file), InvalidBitmapText);
}

} // namespace
