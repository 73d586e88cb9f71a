#pragma once

#include "core/image/Bitmap.h"

#include <string>

namespace tvx {

class Stream;

inline constexpr const char* InvalidBitmapText = "Bitmap image is not valid";

// Reads a Windows bitmap file (BITMAPFILEHEADER, then a BITMAPINFOHEADER or one of its longer
// versions) holding an uncompressed picture of 24 bits per pixel, or of 32 (whose fourth byte is
// dropped); rows bottom to top, or top to bottom for a negative height. Other kinds are refused
// with a text naming what the file holds. Nothing is allocated before the header's size has been
// checked against the picture limit and the pixel rows are known to be in the stream, so memory
// follows the bytes actually there. Throws Error InvalidBitmapText for damaged data.
Bitmap readBmp(Stream& in);
// The same from a file; throws the file's open error when it cannot be read.
Bitmap loadBmp(const std::string& path);

} // namespace tvx
