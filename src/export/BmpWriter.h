#pragma once

#include "core/image/Bitmap.h"
#include "core/io/Stream.h"

#include <string>

namespace tvx {

// Writes the picture as a Windows bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER, 24 bits per
// pixel, no compression, rows bottom to top each padded to a multiple of 4 bytes. Throws Error
// when the picture is empty or too large for the format's 32-bit sizes, StreamWriteError when the
// stream takes fewer bytes.
void writeBmp(const Bitmap& picture, Stream& out);

// Writes the picture to a new file of that name, replacing one that exists only once the new one
// is complete: a failure (a full disk) leaves the old file as it was.
void saveBmp(const Bitmap& picture, const std::string& path);

} // namespace tvx
