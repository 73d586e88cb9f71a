/*
 * Places a picture in a client area and derives transparency from a key colour. It either writes
 * the key as alpha into a copy or builds a region of the visible pixels. regionOutside collects
 * runs row by row and merges consecutive rows with identical runs into taller rectangles.
 */
#include "PicturePlacement.h"

#include <QList>

namespace tvx {

QRect placePicture(QSize picture, QSize client, bool stretch, bool proportional, bool center) {
    int w = picture.width();
    int h = picture.height();
    const int cw = client.width();
    const int ch = client.height();
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            const double aspect = double(w) / double(h);
            // A wide picture fills the width first and falls back to the height if it is then too
            // tall. For example, 400x200 in 300x300 has aspect 2, so w=300 and h=150. A tall
            // 200x400 takes the other branch and gets h=300, w=150.
            if (w > h) {
                w = cw;
                h = int(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = int(ch * aspect);
                }
            } else {
                h = ch;
                w = int(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = int(cw / aspect);
                }
            }
        } else {
            // Reached when not proportional, or when a side is zero; the picture then fills the
            // whole client.
            w = cw;
            h = ch;
        }
    }
    QRect rect(0, 0, w, h);
    // A picture larger than the client gets a negative offset: 400 wide in 300 moves by -50.
    if (center) rect.translate((cw - w) / 2, (ch - h) / 2);
    return rect;
}

QColor bottomLeftColour(const QImage& picture) {
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) return {};
    return picture.pixelColor(0, picture.height() - 1);
}

QImage keyedOut(const QImage& picture, QColor key) {
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    // An invalid or fully transparent key only converts the format.
    if (!key.isValid() || key.alpha() == 0) return result;
    // Forcing opaque alpha means only fully opaque pixels of the key colour match;
    // half-transparent pixels of the same RGB stay.
    const QRgb keyRgb = key.rgb() | 0xFF000000u;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (line[x] == keyRgb) line[x] = 0;
        }
    }
    return result;
}

QRegion regionOutside(const QImage& picture, QColor key) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const bool hasKey = key.isValid() && key.alpha() != 0;
    const QRgb keyRgb = key.rgb() | 0xFF000000u;
    // A pixel is hidden when it is fully transparent or an opaque pixel of the key colour.
    auto hidden = [&](QRgb p) { return qAlpha(p) == 0 || (hasKey && p == keyRgb); };
    // Bands of rows with the same runs become one rectangle per run, the y-x banded form that
    // QRegion and the X SHAPE extension keep without normalising.
    QList<QRect> rects;
    QList<QRect> band; // runs of the current band, 1 row high as collected
    qsizetype bandStart = 0;
    QList<QRect> row;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        row.clear();
        int x = 0;
        // Each pass skips hidden pixels and then takes a run of visible ones. A hidden stretch at
        // the row's end adds no run because x equals start.
        while (x < image.width()) {
            while (x < image.width() && hidden(line[x])) ++x;
            const int start = x;
            while (x < image.width() && !hidden(line[x])) ++x;
            if (x > start) row.append(QRect(start, y, x - start, 1));
        }
        // A row joins the current band only when it has the same number of runs with the same
        // lefts and widths. An empty band never matches, so rows with no runs add nothing.
        bool same = !band.isEmpty() && row.size() == band.size();
        for (qsizetype i = 0; same && i < row.size(); ++i)
            same = row[i].left() == band[i].left() && row[i].width() == band[i].width();
        if (same) {
            // Stretches the band's rectangles down to this row, so a band covering rows 2 to 4
            // ends up 3 high.
            for (qsizetype i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
            continue;
        }
        band = row;
        bandStart = rects.size();
        rects.append(row);
    }
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

} // namespace tvx
