/*
 * Converts any QImage to a 24-bit bitmap through BGR888, copying it scan line by scan line.
 */
#include "BitmapImage.h"

#include <cstring>

namespace tvx {

Bitmap bitmapOfImage(const QImage& image) {
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    Bitmap bitmap(bgr.width(), bgr.height());
    for (int y = 0; y < bgr.height(); ++y)
        std::memcpy(bitmap.row(y), bgr.constScanLine(y), bitmap.stride());
    return bitmap;
}

} // namespace tvx
