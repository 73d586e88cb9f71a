/*
 * Finds, within a pixel range, the first place where two rows of 3-byte pixels differ or agree.
 * firstDifferentPixel answers end at once for an empty range, then either scans 8 bytes at a time
 * or compares pixel by pixel with memcmp, the two giving the same answer. firstEqualPixel always
 * compares one pixel at a time. Pixel x starts at byte x * 3 of its row.
 */
#include "core/image/RowCompare.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace tvx {

namespace {

// The word comparison below finds the first differing byte from the lowest differing bit.
static_assert(std::endian::native == std::endian::little);

int firstDifferentPixelByWords(const std::uint8_t* a, const std::uint8_t* b, int from, int end) {
    std::size_t i = std::size_t(from) * 3;
    const std::size_t stop = std::size_t(end) * 3;
    // Whole words only while they end by stop, so nothing past pixel end - 1 is read; a word may
    // cut across pixels.
    while (i + 8 <= stop) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        // XOR keeps bits only in differing bytes, and on little-endian the lowest set bit lies in
        // the first of them. Example: from 0, first difference at byte 4 gives ctz 32 to 39, so 32
        // / 8 = 4, and 4 / 3 = pixel 1.
        if (x != y) return int((i + std::size_t(__builtin_ctzll(x ^ y) / 8)) / 3);
        i += 8;
    }
    // The last fewer-than-8 bytes, one at a time.
    for (; i < stop; ++i)
        if (a[i] != b[i]) return int(i / 3);
    return end;
}

int firstDifferentPixelByPixels(const std::uint8_t* a, const std::uint8_t* b, int from, int end) {
    for (int x = from; x < end; ++x)
        if (std::memcmp(a + std::size_t(x) * 3, b + std::size_t(x) * 3, 3) != 0) return x;
    return end;
}

} // namespace

int firstDifferentPixel(const std::uint8_t* a, const std::uint8_t* b, int from, int end,
                        RowCompare how) {
    if (from >= end) return end;
    return how == RowCompare::Words ? firstDifferentPixelByWords(a, b, from, end)
                                    : firstDifferentPixelByPixels(a, b, from, end);
}

int firstEqualPixel(const std::uint8_t* a, const std::uint8_t* b, int from, int end) {
    const std::uint8_t* pa = a + std::size_t(from) * 3;
    const std::uint8_t* pb = b + std::size_t(from) * 3;
    for (int x = from; x < end; ++x, pa += 3, pb += 3)
        if (pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2]) return x;
    return end;
}

} // namespace tvx
