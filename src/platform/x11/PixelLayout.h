#pragma once

#include <cstddef>
#include <cstdint>

namespace tvx {

// How the screen stores a pixel in a ZPixmap image: its size, byte order and colour masks.
struct PixelLayout {
    int bitsPerPixel = 32;
    int scanlinePad = 32; // rows are padded to a multiple of this many bits
    bool mostSignificantFirst = false;
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;

    // Whether convertRow can read this layout (16, 24 or 32 bits, TrueColor masks).
    bool isSupported() const;
    // Bytes of one image row of the given width, padding included.
    std::size_t bytesPerLine(int width) const;
    // Converts `width` pixels of one image row into 24-bit blue, green, red.
    void convertRow(const std::uint8_t* in, std::uint8_t* out, int width) const;
};

} // namespace tvx
