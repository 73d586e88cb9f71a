#pragma once

#include "Args.h"

#include "core/image/Bitmap.h"
#include "core/io/FileStream.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tvx::cli {

// Raw 24-bit frames (blue, green, red; rows top to bottom; no padding) one after another, as
// `ffmpeg -f rawvideo -pix_fmt bgr24` reads and writes them. "-" or no path means standard
// input or output.
std::unique_ptr<FileStream> openInput(const std::optional<std::string>& path);
// Runs write on standard output, or on a new file at path that replaces the old one only once
// write has finished (a failure leaves the old file as it was).
void writeOutput(const std::optional<std::string>& path, const std::function<void(Stream&)>& write);

// The one file that encode and decode name, which must be a .boa video or an .rps picture;
// throws UsageError otherwise.
const std::string& boaOrRpsFile(const Args& parsed);

// Reads the next frame of width x height (within the picture limit) into picture; false at a
// clean end of the input. The first frame is read into memory that grows with the bytes that
// come, so a large size over a short input takes only what the input holds; later frames reuse
// the picture. Throws Error when the input ends inside a frame.
bool readRawFrame(Stream& input, int width, int height, Bitmap& picture);

} // namespace tvx::cli
