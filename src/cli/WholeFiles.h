#pragma once

#include "core/io/Stream.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tvx::cli {

// Reads a whole file that the user names (a description, a layout text). Throws Error when it
// cannot be read or is larger than maxBytes.
std::string readWholeFile(const std::string& path, std::size_t maxBytes);

// Writes a file through `write` into a temporary file beside it and renames that over path once
// everything is written, so a failure leaves neither a partial file nor a damaged old one.
void writeWholeFile(const std::string& path, const std::function<void(Stream&)>& write);

} // namespace tvx::cli
