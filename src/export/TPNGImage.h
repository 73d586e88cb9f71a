#pragma once

#include "core/formats/GraphicProgress.h"
#include "core/image/Bitmap.h"

#include <string>

namespace tvx {

class Stream;

// A PNG writer with libpng's default settings: 8-bit RGB, not interlaced, adaptive row filters,
// zlib's default compression.
class TPNGImage {
public:
    // Takes a copy of the picture.
    void Assign(const tvx::Bitmap& source) { m_bitmap = source; }
    const tvx::Bitmap& Bitmap() const { return m_bitmap; }

    // Throws Error for an empty picture, the stream's own errors when it refuses bytes.
    void SaveToStream(Stream& stream) const;
    // Replaces the file only once the new one is complete.
    void SaveToFile(const std::string& path) const;

    // Starting/"Starting" 0 %, Running/"Saving" as rows are written, Ending/"Ending" 100 %.
    TProgressEvent OnProgress;

private:
    tvx::Bitmap m_bitmap;
};

// The same without a copy.
void writePng(const Bitmap& picture, Stream& out, const TProgressEvent& progress = {});

} // namespace tvx
