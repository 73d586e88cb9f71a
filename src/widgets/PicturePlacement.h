#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

namespace tvx {

// Where a picture of the given size lands in a client area. With stretch, or with proportional
// when the picture is larger than the client in one direction, the picture is fitted (keeping its
// aspect ratio when proportional); otherwise it keeps its own size. With center the rectangle is
// moved by half the free space (integer division) in each direction.
QRect placePicture(QSize picture, QSize client, bool stretch, bool proportional, bool center);

// The colour of the bottom-left pixel, the convention by which a bitmap names its own
// transparent colour. An empty picture has none (an invalid colour).
QColor bottomLeftColour(const QImage& picture);

// A copy of the picture in which every pixel of the key colour is fully transparent; a picture
// that already carries alpha keeps it. An invalid key changes nothing.
QImage keyedOut(const QImage& picture, QColor key);

// Every pixel whose colour differs from the key, as runs of rectangles (one per run in a row).
// Pixels with no alpha at all count as the key too, so an alpha picture is shaped to what shows.
QRegion regionOutside(const QImage& picture, QColor key);

} // namespace tvx
