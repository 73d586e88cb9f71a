/*
 * Checks writeBmp byte for byte against a hand-built 2×2 file, then checks the row padding and the
 * two size fields over several widths. Finally it checks that an empty picture and a path that
 * cannot be created both throw Error, with nothing written for the empty picture.
 */
#include "export/BmpWriter.h"

#include "core/Error.h"
#include "core/io/LittleEndian.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tvx;

namespace {

// Each pixel is stored as blue, green, red, so a 6-byte row is padded to 8, and the file size is
// 54 + 2 × 8 = 70.
TEST(BmpWriter, WritesAHandCheckedFile) {
    Bitmap picture(2, 2);
    picture.setRgb(0, 0, 0x112233); // top row
    picture.setRgb(1, 0, 0x445566);
    picture.setRgb(0, 1, 0x778899); // bottom row
    picture.setRgb(1, 1, 0xAABBCC);
    MemoryStream out;
    writeBmp(picture, out);
    const std::vector<std::uint8_t> expected = {
        'B',  'M',                                // bfType
        70,   0,    0,    0,                      // bfSize: 54 + 2 rows of 8 bytes
        0,    0,    0,    0,                      // bfReserved1, bfReserved2
        54,   0,    0,    0,                      // bfOffBits
        40,   0,    0,    0,                      // biSize
        2,    0,    0,    0,                      // biWidth
        2,    0,    0,    0,                      // biHeight: positive, rows bottom to top
        1,    0,                                  // biPlanes
        24,   0,                                  // biBitCount
        0,    0,    0,    0,                      // biCompression: BI_RGB
        16,   0,    0,    0,                      // biSizeImage
        0,    0,    0,    0,    0,    0,    0, 0, // biXPelsPerMeter, biYPelsPerMeter
        0,    0,    0,    0,    0,    0,    0, 0, // biClrUsed, biClrImportant
        0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0, // bottom row first, blue green red, padding
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0, // top row
    };
    EXPECT_EQ(out.bytes(), expected);
}

// rowBytes is width × 3 rounded up to a multiple of 4: 5 pixels take 15 bytes, stored as 16; 1001
// pixels take 3003, stored as 3004.
TEST(BmpWriter, PadsEveryRowToFourBytes) {
    struct Case {
        int width, height;
        std::uint32_t rowBytes;
    } cases[] = {{1, 1, 4}, {3, 2, 12}, {4, 3, 12}, {5, 1, 16}, {1000, 7, 3000}, {1001, 2, 3004}};
    for (const auto& c : cases) {
        Bitmap picture(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture.setRgb(x, y, std::uint32_t(x * 7 + y * 131));
        MemoryStream out;
        writeBmp(picture, out);
        const auto& bytes = out.bytes();
        ASSERT_EQ(bytes.size(), 54 + std::size_t(c.rowBytes) * c.height);
        // bfSize sits at offset 2 and biSizeImage at offset 34, and both must match the padded
        // layout.
        EXPECT_EQ(le::u32(&bytes[2]), bytes.size());
        EXPECT_EQ(le::u32(&bytes[34]), c.rowBytes * c.height);
        for (int y = 0; y < c.height; ++y) {
            // Picture row y is stored at file row height - 1 - y, because the file goes from
            // bottom to top.
            const std::uint8_t* row = &bytes[54 + std::size_t(c.height - 1 - y) * c.rowBytes];
            ASSERT_EQ(0, std::memcmp(row, picture.row(y), picture.stride())) << "row " << y;
            for (std::size_t i = picture.stride(); i < c.rowBytes; ++i)
                ASSERT_EQ(row[i], 0) << "padding of row " << y;
        }
    }
}

// The empty picture must be refused before any byte reaches the stream.
TEST(BmpWriter, RefusesAnEmptyPicture) {
    MemoryStream out;
    EXPECT_THROW(writeBmp(Bitmap(0, 5), out), Error);
    EXPECT_EQ(out.size(), 0);
}

TEST(BmpWriter, ReportsAFileThatCannotBeMade) {
    EXPECT_THROW(saveBmp(Bitmap(2, 2), "/nonexistent-directory/photo.bmp"), Error);
}

} // namespace
