/*
 * Resizes a picture without scaling, keeping the top-left pixels and filling new space black.
 */
#include "capture/FitPicture.h"

#include <algorithm>
#include <cstring>

namespace tvx {

void FitPicture(Bitmap& picture, int width, int height) {
    if (picture.width() == width && picture.height() == height) return;
    Bitmap fitted(width, height, 0x00);
    const int rows = std::min(height, picture.height());
    // Only the overlap is copied: the narrower width in bytes, the fewer rows.
    const std::size_t bytes = std::size_t(std::min(width, picture.width())) * Bitmap::BytesPerPixel;
    for (int y = 0; y < rows; ++y)
        std::memcpy(fitted.row(y), picture.row(y), bytes);
    picture = std::move(fitted);
}

} // namespace tvx
