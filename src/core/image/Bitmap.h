#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvx {

// A 24-bit picture: 3 bytes a pixel in the order blue, green, red; rows top to bottom with no
// padding, so the whole picture is one contiguous span and a run of pixels in raster order is a
// run of bytes. Wrap it as QImage::Format_BGR888 at the UI edge without copying.
class Bitmap {
public:
    static constexpr int BytesPerPixel = 3;

    Bitmap() = default;
    // Throws Error "Invalid picture size" when the size is negative, and "Picture too large"
    // beyond the toolset's picture limit (PictureLimit.h).
    Bitmap(int width, int height, std::uint8_t fillByte = 0xFF);
    // A picture over pixels read elsewhere, which must be exactly width x height x 3 bytes: no
    // copy, so a picture can be read in pieces as its bytes arrive.
    static Bitmap adopt(int width, int height, std::vector<std::uint8_t> pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    std::size_t stride() const { return std::size_t(m_width) * BytesPerPixel; }
    std::size_t byteSize() const { return m_pixels.size(); }
    std::size_t pixelCount() const { return std::size_t(m_width) * std::size_t(m_height); }

    std::uint8_t* data() { return m_pixels.data(); }
    const std::uint8_t* data() const { return m_pixels.data(); }
    std::uint8_t* row(int y) { return m_pixels.data() + std::size_t(y) * stride(); }
    const std::uint8_t* row(int y) const { return m_pixels.data() + std::size_t(y) * stride(); }
    std::uint8_t* pixel(int x, int y) { return row(y) + std::size_t(x) * BytesPerPixel; }
    const std::uint8_t* pixel(int x, int y) const {
        return row(y) + std::size_t(x) * BytesPerPixel;
    }

    // Colour as 0x00RRGGBB, handy in tests and tools.
    std::uint32_t rgb(int x, int y) const;
    void setRgb(int x, int y, std::uint32_t rgb);

    // Throws as the constructor does, before anything is allocated.
    void resize(int width, int height, std::uint8_t fillByte = 0xFF);
    void fill(std::uint8_t fillByte);
    void fillRgb(std::uint32_t rgb);

    bool operator==(const Bitmap& other) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace tvx
