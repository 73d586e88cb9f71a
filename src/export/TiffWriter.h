#pragma once

#include "core/image/Bitmap.h"

#include <string>

namespace tvx {

class Stream;

// Writes the picture as a baseline TIFF 6.0 file: little-endian ("II"), one image, no
// compression, all rows in one strip from the top, 8-bit red, green and blue samples
// interleaved (photometric RGB), X and Y resolution 877/10 per inch, and a Software tag naming
// this toolset. Throws Error for an empty picture or a libtiff failure, the stream's own errors
// when it refuses bytes. No progress: the file is written in one go.
void writeTiff(const Bitmap& picture, Stream& out);

// WriteTiff of the photo export: replaces the file only once the new one is complete.
void WriteTiff(const std::string& fileName, const Bitmap& picture);

// The Software tag's text: "Tarvex " and the version.
std::string TiffSoftwareText();

} // namespace tvx
