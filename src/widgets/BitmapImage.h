#pragma once

#include "core/image/Bitmap.h"

#include <QImage>

namespace tvx {

// The picture as a QImage sharing its pixels (valid while the bitmap lives and keeps its size).
inline QImage wrapBitmap(const Bitmap& bitmap) {
    return QImage(bitmap.data(), bitmap.width(), bitmap.height(), qsizetype(bitmap.stride()),
                  QImage::Format_BGR888);
}

// A copy of the picture that owns its pixels.
inline QImage imageOfBitmap(const Bitmap& bitmap) { return wrapBitmap(bitmap).copy(); }

// Any image as a 24-bit bitmap (alpha is dropped), row by row since QImage pads its rows.
Bitmap bitmapOfImage(const QImage& image);

} // namespace tvx
