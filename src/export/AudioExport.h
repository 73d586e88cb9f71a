#pragma once

#include <string>

namespace tvx {

// Saves the wave file source as target, converted to the standard PCM format number
// (1 to 20) when the file is in another one; with 0, or when it already is in that format, the
// copy is byte for byte. Throws "Could not convert audio format." when the conversion cannot be
// done, the reader's errors for a file that is no wave file. The target is replaced only once
// it is complete.
void ExportWave(const std::string& source, const std::string& target, int standardFormat);

} // namespace tvx
