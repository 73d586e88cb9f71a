#include "manager/viewer/LevelMeter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tvx::manager {

namespace {

// Lime, yellow and red lit; green, olive and maroon unlit: the basic colours of the same hues.
constexpr QRgb Lime = qRgb(0, 255, 0), Green = qRgb(0, 128, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0), Olive = qRgb(128, 128, 0);
constexpr QRgb Red = qRgb(255, 0, 0), Maroon = qRgb(128, 0, 0);
constexpr QRgb Black = qRgb(0, 0, 0);

} // namespace

QRgb LevelMeterColour(double position, double fraction) {
    const bool lit = position < fraction;
    if (position <= 0.7) return lit ? Lime : Green;
    if (position <= 0.9) return lit ? Yellow : Olive;
    return lit ? Red : Maroon;
}

QImage DrawLevelMeter(QSize size, double fraction) {
    QImage meter(size, QImage::Format_RGB32);
    meter.fill(Black);
    const int width = meter.width();
    const int height = meter.height();
    const bool horizontal = width > height;
    const int n = std::max(width, height) - 1;
    if (n < 1 || width < 1 || height < 1) return meter;

    // The colour of each line i (0 .. n - 1); a line is drawn from the second pixel across the
    // meter to the one before the last, as a line's end point is not drawn.
    std::vector<QRgb> lines(std::size_t(n), Black);
    for (int i = 0; i < n; ++i) {
        if (i % 3 == 0) continue;
        double r = double(i) / n;
        if (!horizontal) r = 1 - r; // fills from the bottom
        lines[std::size_t(i)] = LevelMeterColour(r, fraction);
    }
    if (horizontal) {
        // Every row from 1 to height - 2 is the same run of line colours.
        for (int y = 1; y < height - 1; ++y)
            std::memcpy(reinterpret_cast<QRgb*>(meter.scanLine(y)), lines.data(),
                        lines.size() * sizeof(QRgb));
    } else {
        for (int y = 0; y < n; ++y) {
            auto* row = reinterpret_cast<QRgb*>(meter.scanLine(y));
            std::fill(row + 1, row + std::max(1, width - 1), lines[std::size_t(y)]);
        }
    }
    return meter;
}

} // namespace tvx::manager
