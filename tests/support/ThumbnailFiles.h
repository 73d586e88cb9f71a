#pragma once

#include "core/formats/TBOA.h"
#include "core/image/Bitmap.h"
#include "core/io/FileStream.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tvx::testing {

// A 24-bit bitmap file as the capture program saves photos: BITMAPFILEHEADER, BITMAPINFOHEADER,
// rows bottom to top, each padded to 4 bytes.
inline void writeBmpFile(const std::string& path, const Bitmap& picture) {
    const std::uint32_t rowBytes = (std::uint32_t(picture.width()) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * std::uint32_t(picture.height());
    std::vector<std::uint8_t> file;
    const auto u16 = [&](std::uint32_t v) {
        file.push_back(std::uint8_t(v));
        file.push_back(std::uint8_t(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    file.push_back('B');
    file.push_back('M');
    u32(54 + pixelBytes); // bfSize
    u32(0);               // reserved
    u32(54);              // bfOffBits
    u32(40);              // biSize
    u32(std::uint32_t(picture.width()));
    u32(std::uint32_t(picture.height())); // positive: bottom row first
    u16(1);                               // planes
    u16(24);                              // bits per pixel
    for (int i = 0; i < 6; ++i)
        u32(0); // BI_RGB, image size, resolutions, colour counts
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int y = picture.height() - 1; y >= 0; --y) {
        std::copy(picture.row(y), picture.row(y) + picture.stride(), row.begin());
        file.insert(file.end(), row.begin(), row.end());
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// A BOA video of the given frames written by our own encoder.
inline void writeBoaFile(const std::string& path, const std::vector<Bitmap>& frames,
                         TBOA::TCompressionLevel level = TBOA::TCompressionLevel::Best) {
    FileStream file(path, FileStream::Mode::Create);
    TBOA video;
    video.SetWidth(std::uint16_t(frames.front().width()));
    video.SetHeight(std::uint16_t(frames.front().height()));
    video.SetInterval(100);
    video.SetTitle("Captured by Tarvex3");
    video.SetCompressionLevel(level);
    video.SetStream(&file);
    video.OpenWrite();
    for (const Bitmap& frame : frames)
        video.WriteFrame(frame);
    video.CloseWrite();
}

// A picture in four quadrants of the colours given as 0xRRGGBB: top left, top right, bottom
// left, bottom right.
inline Bitmap quadrants(int width, int height, std::uint32_t topLeft, std::uint32_t topRight,
                        std::uint32_t bottomLeft, std::uint32_t bottomRight) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool top = y < height / 2, left = x < width / 2;
            picture.setRgb(x, y,
                           top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight));
        }
    return picture;
}

} // namespace tvx::testing
