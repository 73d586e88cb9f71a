#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tvx {

// Replaces the file at path with content so that a reader at any moment finds either the old
// file or the whole new one, and a crash leaves no half-written file: the content goes to a
// fresh temporary file in the same directory, is flushed to the disk, and is renamed over the
// old name. Throws Error "Cannot write file "PATH". REASON"; the temporary file is removed then.
void ReplaceFile(const std::string& path, std::string_view content, mode_t mode);

// The content of a file, at most maxSize bytes of it; nothing when the file does not exist.
// Throws Error when it exists but cannot be read.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxSize);

} // namespace tvx
