/*
 * Checks that Bitmap refuses negative or over-limit sizes before allocating, and that adopt
 * accepts only a byte vector matching its size.
 */
#include "core/image/Bitmap.h"

#include "core/Error.h"
#include "core/image/PictureLimit.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

std::string sizeError(int width, int height) {
    try {
        Bitmap picture(width, height);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(Bitmap, SizesBeyondThePictureLimitAreRefusedBeforeAllocating) {
    EXPECT_EQ(sizeError(-1, 5), "Invalid picture size");
    EXPECT_EQ(sizeError(5, -1), "Invalid picture size");
    // A zero width has no pixels, so any height is accepted.
    EXPECT_EQ(sizeError(0, 0x7FFFFFFF), "");
    EXPECT_EQ(sizeError(16385, 16384), "Picture too large");
    EXPECT_EQ(sizeError(65535, 65535), "Picture too large");
    EXPECT_EQ(sizeError(0x7FFFFFFF, 0x7FFFFFFF), "Picture too large");
    EXPECT_TRUE(fitsPictureLimit(16384, 16384));
    // The same size fails when the third argument is one below its pixel count.
    EXPECT_FALSE(fitsPictureLimit(16384, 16384, 16384 * 16384 - 1));
}

TEST(Bitmap, AdoptTakesExactlyThePixelsOfItsSize) {
    std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6};
    const Bitmap picture = Bitmap::adopt(2, 1, pixels);
    // Pixels are stored blue, green, red: bytes 4, 5, 6 read as 0x060504.
    EXPECT_EQ(picture.rgb(1, 0), 0x060504u);
    EXPECT_THROW(Bitmap::adopt(1, 1, pixels), Error);
    EXPECT_THROW(Bitmap::adopt(3, 1, pixels), Error);
    // The size limit is checked first.
    EXPECT_THROW(Bitmap::adopt(65535, 65535, {}), Error);
}
