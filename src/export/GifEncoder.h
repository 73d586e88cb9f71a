#pragma once

#include "GifColours.h"
#include "GifQuantizer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct GifFileType;

namespace tvx {

// Writes a GIF89a file into memory through giflib (LZW, extensions): the screen, then images
// with their extensions, then the trailer. Any giflib failure throws Error.
class GifEncoder {
public:
    // The logical screen; a global colour table only when one is given.
    GifEncoder(int width, int height, const std::vector<TColor>* globalPalette = nullptr);
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    // The "NETSCAPE2.0" application extension; 0 loops for ever.
    void putLooping(std::uint16_t loops);
    // A graphic control extension: delay in hundredths of a second, the transparent index or
    // -1, and the disposal method (0: none specified).
    void putGraphicControl(std::uint16_t delay, int transparentIndex, int disposal = 0);
    // An image with its own colour table, or with the global one when local is false.
    void putImage(const GifFrameImage& image, bool local);
    // An image block made by CompressImage: the same bytes putImage(image, true) writes.
    void putCompressedImage(const std::vector<std::uint8_t>& block);

    // The image descriptor, local colour table and LZW data of an image, on its own: images
    // can so be compressed on several threads and written in order.
    static std::vector<std::uint8_t> CompressImage(const GifFrameImage& image);

    // Writes the trailer and hands over the whole file.
    std::vector<std::uint8_t> finish();
    std::size_t size() const { return m_bytes.size(); }

private:
    static int output(GifFileType* gif, const std::uint8_t* bytes, int count);
    void check(int result) const;

    std::vector<std::uint8_t> m_bytes;
    GifFileType* m_gif = nullptr;
};

} // namespace tvx
