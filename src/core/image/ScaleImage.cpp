#include "core/image/ScaleImage.h"

#include "core/image/CaptureScale.h"
#include "core/text/StepTrace.h"

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace tvx {

namespace {

constexpr std::int64_t MaxScaleTerm = 1 << 16;

// Nearest source index for target index t when `source` pixels are spread over `target`:
// the source pixel under the centre of the target pixel, floor((t + 1/2) * source / target).
// Exact in 64-bit integers for any sizes a Bitmap can have.
int nearestSource(int t, int source, int target) {
    return int((2 * std::int64_t(t) + 1) * source / (2 * std::int64_t(target)));
}

void stretchReference(const Bitmap& source, Bitmap& target) {
    for (int y = 0; y < target.height(); ++y) {
        const int sy = nearestSource(y, source.height(), target.height());
        for (int x = 0; x < target.width(); ++x) {
            const int sx = nearestSource(x, source.width(), target.width());
            target.setRgb(x, y, source.rgb(sx, sy));
        }
    }
}

void stretchOptimised(const Bitmap& source, Bitmap& target) {
    // Byte offset of the source pixel of every target column, computed once for all rows.
    std::vector<std::size_t> columnOffset(std::size_t(target.width()));
    for (int x = 0; x < target.width(); ++x)
        columnOffset[std::size_t(x)] =
            std::size_t(nearestSource(x, source.width(), target.width())) * Bitmap::BytesPerPixel;
    int previousSourceRow = -1;
    for (int y = 0; y < target.height(); ++y) {
        const int sy = nearestSource(y, source.height(), target.height());
        std::uint8_t* out = target.row(y);
        if (sy == previousSourceRow) {
            // A repeated source row: the row just made is already right.
            std::memcpy(out, target.row(y - 1), target.stride());
            continue;
        }
        previousSourceRow = sy;
        const std::uint8_t* in = source.row(sy);
        for (const std::size_t offset : columnOffset) {
            const std::uint8_t* p = in + offset;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out += Bitmap::BytesPerPixel;
        }
    }
}

void averageReference(const Bitmap& source, Bitmap& target, int n, const RowCallback& afterRow) {
    const int area = n * n;
    for (int r = 0; r < target.height(); ++r) {
        for (int c = 0; c < target.width(); ++c) {
            int sum[3] = {0, 0, 0};
            for (int y = r * n; y < r * n + n; ++y)
                for (int x = c * n; x < c * n + n; ++x)
                    for (int channel = 0; channel < 3; ++channel)
                        sum[channel] += source.pixel(x, y)[channel];
            for (int channel = 0; channel < 3; ++channel)
                target.pixel(c, r)[channel] = std::uint8_t(sum[channel] / area);
        }
        if (afterRow) afterRow();
    }
}

// Loops over fixed blocks of this many 16-bit lanes, which the compiler turns into vector code
// even at its cheapest vectorising level; the rest of a row goes one by one. A source row and
// the sums never overlap (__restrict), which the compiler cannot know by itself.
constexpr std::size_t Lanes = 32;

// sums[i] = row[i]
void startSums(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row,
               std::size_t count) {
    std::size_t i = 0;
    for (; i + Lanes <= count; i += Lanes)
        for (std::size_t j = 0; j < Lanes; ++j)
            sums[i + j] = row[i + j];
    for (; i < count; ++i)
        sums[i] = row[i];
}

// sums[i] += row[i]
void addToSums(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row,
               std::size_t count) {
    std::size_t i = 0;
    for (; i + Lanes <= count; i += Lanes)
        for (std::size_t j = 0; j < Lanes; ++j)
            sums[i + j] = std::uint16_t(sums[i + j] + row[i + j]);
    for (; i < count; ++i)
        sums[i] = std::uint16_t(sums[i] + row[i]);
}

// sums[i] += sums[i + 3]: each channel plus the same channel of the next pixel. Going upwards
// reads only places not yet written.
void addNextPixel(std::uint16_t* sums, std::size_t count) {
    std::size_t i = 0;
    for (; i + Lanes + 3 <= count; i += Lanes)
        for (std::size_t j = 0; j < Lanes; ++j)
            sums[i + j] = std::uint16_t(sums[i + j] + sums[i + j + 3]);
    for (; i + 3 < count; ++i)
        sums[i] = std::uint16_t(sums[i] + sums[i + 3]);
}

// The band of n source rows is summed column by column into 16-bit lanes (at most 255 x 100 =
// 25500, so they never overflow); then each run of n column sums becomes one target pixel.
// Division by n x n is a table lookup: the truncated quotient of every possible sum.
void averageOptimised(const Bitmap& source, Bitmap& target, int n, const RowCallback& afterRow) {
    const std::size_t usedBytes = std::size_t(target.width()) * std::size_t(n) * 3;
    const int area = n * n;
    std::vector<std::uint8_t> quotient(std::size_t(255 * area + 1));
    for (std::size_t sum = 0; sum < quotient.size(); ++sum)
        quotient[sum] = std::uint8_t(sum / std::size_t(area));
    std::vector<std::uint16_t> columnSums(usedBytes);
    std::uint16_t* sums = columnSums.data();
    const std::uint8_t* divide = quotient.data();

    for (int r = 0; r < target.height(); ++r) {
        startSums(sums, source.row(r * n), usedBytes);
        for (int k = 1; k < n; ++k)
            addToSums(sums, source.row(r * n + k), usedBytes);
        std::uint8_t* out = target.row(r);
        if (n == 2) {
            // The most used contraction: the pixel pairs are added in vector lanes too, and every
            // other pixel of the result is a block.
            addNextPixel(sums, usedBytes);
            const std::uint16_t* block = sums;
            for (int c = 0; c < target.width(); ++c, block += 6, out += 3) {
                out[0] = divide[block[0]];
                out[1] = divide[block[1]];
                out[2] = divide[block[2]];
            }
        } else {
            const std::uint16_t* block = sums;
            for (int c = 0; c < target.width(); ++c, out += 3) {
                unsigned b = 0, g = 0, red = 0;
                for (int j = 0; j < n; ++j, block += 3) {
                    b += block[0];
                    g += block[1];
                    red += block[2];
                }
                out[0] = divide[b];
                out[1] = divide[g];
                out[2] = divide[red];
            }
        }
        if (afterRow) afterRow();
    }
}

} // namespace

AreaTooSmallError::AreaTooSmallError(Size area, const TFraction& scale)
    : Error("The area of " + std::to_string(area.width) + " x " + std::to_string(area.height) +
            " pixels is too small for the capture scale " + ZoomLabelText(scale) + ".") {}

std::int64_t roundHalfEven(std::int64_t x, std::int64_t num, std::int64_t den) {
    // Callers keep x below 2^31 and num, den at most 2^16, so x * num cannot overflow.
    const std::int64_t product = x * num;
    std::int64_t quotient = product / den;
    const std::int64_t twiceRemainder = 2 * (product % den);
    if (twiceRemainder > den || (twiceRemainder == den && quotient % 2 != 0)) ++quotient;
    return quotient;
}

Size ScaledSize(Size source, const TFraction& scale, Smoothing smoothing) {
    // The program's scales run from 1/10 to 10 X; the bound keeps every product exact.
    if (scale.Num <= 0 || scale.Den <= 0 || scale.Num > MaxScaleTerm || scale.Den > MaxScaleTerm)
        throw Error("Invalid capture scale");
    const std::int64_t divisor = std::gcd(scale.Num, scale.Den);
    const std::int64_t num = scale.Num / divisor;
    const std::int64_t den = scale.Den / divisor;
    if (num > den || smoothing == Smoothing::Off) {
        if (num == den) return source;
        const std::int64_t width = roundHalfEven(source.width, num, den);
        const std::int64_t height = roundHalfEven(source.height, num, den);
        if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) throw Error("Picture too large");
        return {int(width), int(height)};
    }
    if (den < 2) return source;
    return {int(source.width / den), int(source.height / den)};
}

void ScaleImage(Bitmap& picture, const TFraction& scale, Smoothing smoothing,
                const RowCallback& afterRow, ScaleCode code) {
    RecordSharedStep(SharedSteps().scaleImage);
    const Size size = ScaledSize({picture.width(), picture.height()}, scale, smoothing);
    if (size == Size{picture.width(), picture.height()}) return;
    if (size.isEmpty()) throw AreaTooSmallError({picture.width(), picture.height()}, scale);
    const bool averaging = smoothing == Smoothing::On && scale.Num < scale.Den;
    Bitmap target(size.width, size.height);
    if (averaging) {
        const int n = int(scale.Den / std::gcd(scale.Num, scale.Den));
        if (code == ScaleCode::Reference)
            averageReference(picture, target, n, afterRow);
        else
            averageOptimised(picture, target, n, afterRow);
    } else if (code == ScaleCode::Reference) {
        stretchReference(picture, target);
    } else {
        stretchOptimised(picture, target);
    }
    picture = std::move(target);
}

} // namespace tvx
