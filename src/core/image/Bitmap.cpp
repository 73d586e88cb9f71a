#include "core/image/Bitmap.h"

#include "core/Error.h"
#include "core/image/PictureLimit.h"

#include <algorithm>
#include <cstring>

namespace tvx {

Bitmap::Bitmap(int width, int height, std::uint8_t fillByte) { resize(width, height, fillByte); }

namespace {

// The bytes of a width x height picture; throws before anything is allocated when the size is
// negative or beyond the toolset's picture limit.
std::size_t byteSizeOf(int width, int height) {
    if (width < 0 || height < 0)
        throw Error("Invalid picture size");
    if (!fitsPictureLimit(width, height)) throw Error(PictureTooLargeText);
    return std::size_t(width) * std::size_t(height) * Bitmap::BytesPerPixel;
}

} // namespace

Bitmap Bitmap::adopt(int width, int height, std::vector<std::uint8_t> pixels) {
    if (pixels.size() != byteSizeOf(width, height)) throw Error("Invalid picture size");
    Bitmap picture;
    picture.m_pixels = std::move(pixels);
    picture.m_width = width;
    picture.m_height = height;
    return picture;
}

void Bitmap::resize(int width, int height, std::uint8_t fillByte) {
    m_pixels.assign(byteSizeOf(width, height), fillByte);
    m_width = width;
    m_height = height;
}

void Bitmap::fill(std::uint8_t fillByte) { std::fill(m_pixels.begin(), m_pixels.end(), fillByte); }

void Bitmap::fillRgb(std::uint32_t rgb) {
    if (m_pixels.empty())
        return;
    // Fill the first row pixel by pixel, then copy it down: whole rows, not pixels.
    for (int x = 0; x < m_width; ++x)
        setRgb(x, 0, rgb);
    for (int y = 1; y < m_height; ++y)
        std::memcpy(row(y), row(0), stride());
}

std::uint32_t Bitmap::rgb(int x, int y) const {
    const std::uint8_t* p = pixel(x, y);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

void Bitmap::setRgb(int x, int y, std::uint32_t rgb) {
    std::uint8_t* p = pixel(x, y);
    p[0] = std::uint8_t(rgb);
    p[1] = std::uint8_t(rgb >> 8);
    p[2] = std::uint8_t(rgb >> 16);
}

} // namespace tvx
