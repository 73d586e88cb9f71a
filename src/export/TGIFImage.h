#pragma once

#include "core/formats/GraphicProgress.h"
#include "core/image/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tvx {

class Stream;

// A GIF picture. Either a still picture assigned to it, saved as one image whose colours are
// reduced to an optimal palette of at most 256 colours computed from the picture itself, with
// no dithering, no animation and no transparency; or a finished animation (EndGifAnimation),
// saved as it is.
class TGIFImage {
public:
    TGIFImage() = default;
    // A finished GIF file of that many frames.
    TGIFImage(std::vector<std::uint8_t> encoded, int frameCount)
        : m_encoded(std::move(encoded)), m_frameCount(frameCount) {}

    // Takes a copy of the picture, encoded when it is saved.
    void Assign(const Bitmap& source);

    int FrameCount() const { return m_frameCount; }
    // Throws Error for an empty picture or one with a side above 65535, the stream's own errors
    // when it refuses bytes.
    void SaveToStream(Stream& stream) const;
    // Replaces the file only once the new one is complete.
    void SaveToFile(const std::string& path) const;

    // For a still picture: Starting/"Starting" 0 %, Running/"Saving" 50 % once the palette is
    // made, Ending/"Ending" 100 %.
    TProgressEvent OnProgress;

private:
    Bitmap m_bitmap;
    std::vector<std::uint8_t> m_encoded;
    int m_frameCount = 0;
};

// A still picture as a GIF file, without a copy.
void writeGif(const Bitmap& picture, Stream& out, const TProgressEvent& progress = {});

} // namespace tvx
