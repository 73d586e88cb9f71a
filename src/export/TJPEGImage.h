#pragma once

#include "core/formats/GraphicProgress.h"
#include "core/image/Bitmap.h"

#include <string>

namespace tvx {

class Stream;

// A JPEG writer with the settings photos and video frames are exported with: quality 90, colour
// (three components, 4:2:0), baseline (sequential, not progressive) JFIF.
class TJPEGImage {
public:
    static constexpr int DefaultQuality = 90;
    // JPEG's 16-bit sizes, less what libjpeg keeps for itself.
    static constexpr int MaxSide = 65500;

    int CompressionQuality = DefaultQuality;

    // Takes a copy of the picture.
    void Assign(const tvx::Bitmap& source) { m_bitmap = source; }
    const tvx::Bitmap& Bitmap() const { return m_bitmap; }

    // Throws Error for an empty picture or one with a side above MaxSide, the stream's own
    // errors when it refuses bytes.
    void SaveToStream(Stream& stream) const;
    // Replaces the file only once the new one is complete.
    void SaveToFile(const std::string& path) const;

    // Starting/"Starting" 0 %, Running/"Saving" as rows are compressed, Ending/"Ending" 100 %.
    TProgressEvent OnProgress;

private:
    tvx::Bitmap m_bitmap;
};

// The same without a copy: the picture as a JPEG of that quality.
void writeJpeg(const Bitmap& picture, Stream& out, int quality = TJPEGImage::DefaultQuality,
               const TProgressEvent& progress = {});

} // namespace tvx
