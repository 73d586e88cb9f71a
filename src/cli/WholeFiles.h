#pragma once

#include <cstddef>
#include <string>

namespace tvx::cli {

// Reads a whole file that the user names (a description, a layout text). Throws Error when it
// cannot be read or is larger than maxBytes.
std::string readWholeFile(const std::string& path, std::size_t maxBytes);

} // namespace tvx::cli
