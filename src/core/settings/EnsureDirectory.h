#pragma once

#include <string>

namespace tvx {

// Creates every missing directory along the path, private to the user (0700), and tells whether
// the whole path is then an existing directory. Each "/" ends a directory to create; the text
// after the last "/" is created too, so "/home/me/shots" and "/home/me/shots/" give the same
// result. Errors while creating are ignored: the final test decides. An empty path gives false.
// Records the program's EnsureDirectory step.
bool EnsureDirectory(const std::string& path);

// The same without a step in the trace, for the program's own files (settings, caches).
bool MakeDirectoryPath(const std::string& path);

} // namespace tvx
