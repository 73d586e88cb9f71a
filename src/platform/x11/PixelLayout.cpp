#include "platform/x11/PixelLayout.h"

#include <bit>
#include <cstring>

namespace tvx {

namespace {

struct Channel {
    int shift;
    int bits;
};

Channel channelOf(std::uint32_t mask) { return {std::countr_zero(mask), std::popcount(mask)}; }

// Stretches a channel of `bits` bits to 8 bits: 0 stays 0, the largest value becomes 255, and
// values between go to the nearest 8-bit value.
std::uint8_t widen(std::uint32_t value, int bits) {
    if (bits >= 8)
        return std::uint8_t(value >> (bits - 8));
    const std::uint32_t largest = (1u << bits) - 1;
    return std::uint8_t((value * 255 + largest / 2) / largest);
}

bool isContiguous(std::uint32_t mask) {
    return mask != 0 && std::popcount(mask) == 32 - std::countl_zero(mask) - std::countr_zero(mask);
}

// The layout of nearly every screen: 32-bit little-endian pixels 0x00RRGGBB, which in memory
// are blue, green, red, unused. Copying 4 bytes a pixel and advancing by 3 lets the next pixel
// overwrite the unused byte; the last pixel is copied by bytes so nothing lands past the row.
void convertBgrx(const std::uint8_t* in, std::uint8_t* out, int width) {
    int x = 0;
    for (; x + 1 < width; ++x, in += 4, out += 3)
        std::memcpy(out, in, 4);
    if (x < width) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}

} // namespace

bool PixelLayout::isSupported() const {
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    if (scanlinePad != 8 && scanlinePad != 16 && scanlinePad != 32)
        return false;
    return isContiguous(redMask) && isContiguous(greenMask) && isContiguous(blueMask);
}

std::size_t PixelLayout::bytesPerLine(int width) const {
    const std::size_t bits = std::size_t(width) * std::size_t(bitsPerPixel);
    const std::size_t pad = std::size_t(scanlinePad);
    return (bits + pad - 1) / pad * pad / 8;
}

void PixelLayout::convertRow(const std::uint8_t* in, std::uint8_t* out, int width) const {
    if (bitsPerPixel == 32 && !mostSignificantFirst && redMask == 0xFF0000 &&
        greenMask == 0x00FF00 && blueMask == 0x0000FF) {
        convertBgrx(in, out, width);
        return;
    }
    const Channel red = channelOf(redMask), green = channelOf(greenMask),
                  blue = channelOf(blueMask);
    const int bytes = bitsPerPixel / 8;
    for (int x = 0; x < width; ++x, in += bytes, out += 3) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int byte = mostSignificantFirst ? i : bytes - 1 - i;
            value = value << 8 | in[byte];
        }
        out[0] = widen((value & blueMask) >> blue.shift, blue.bits);
        out[1] = widen((value & greenMask) >> green.shift, green.bits);
        out[2] = widen((value & redMask) >> red.shift, red.bits);
    }
}

} // namespace tvx
