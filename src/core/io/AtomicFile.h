#pragma once

#include "core/io/FileStream.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tvx {

// A whole file written under a temporary name beside its final one and renamed over it once it
// is complete, so that a reader at any moment finds either the old file or the whole new one,
// and a failure (a full disk, damaged input met half-way, a crash) leaves the old file, or no
// file, but never a part of one.
//
// The temporary file is created exclusively under a name of its own (the final name + ".tmp-"
// + process id + "-" + a number, the next number when a name is taken), and only that file is
// ever removed again. A final name that is a link to a file replaces the file it points to, and
// leaves the link. A name that is no regular file (a pipe, a terminal, /dev/null) is written
// directly: there is nothing to replace, and renaming over a device must never happen.
class AtomicFile {
public:
    // Whether commit() waits until the new file is on the disk. Only what can be made again at
    // any time (a cache, whose reader checks every file it takes) should skip it: after a crash
    // such a file may be missing or empty, but never a mix of the old and the new.
    enum class Durability { Synced, Unsynced };

    // mode gives the new file's permission bits. Without it a replaced file keeps its own (a
    // program stays runnable) and a new file gets what the umask leaves of 0666, as any created
    // file does. Throws Error "Cannot write file "PATH". REASON" when the temporary file cannot
    // be made.
    explicit AtomicFile(const std::string& path, std::optional<mode_t> mode = std::nullopt,
                        Durability durability = Durability::Synced);
    // Removes the temporary file unless commit() has put it in place.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The new file's content goes here; it can seek.
    FileStream& stream() { return *m_file; }
    // Flushes the file to the disk and renames it over the final name. Throws Error "Cannot write
    // file "PATH". REASON" (and keeps the old file) when any step fails.
    void commit();

private:
    std::string m_path;           // the file replaced, links followed
    std::string m_temporary;      // empty when writing directly or once renamed
    std::optional<mode_t> m_mode; // the bits to set at commit; none keeps those of the creation
    std::optional<FileStream> m_file;
    Durability m_durability = Durability::Synced;
};

// Replaces the file at path with content, through an AtomicFile with exactly that mode.
void ReplaceFile(const std::string& path, std::string_view content, mode_t mode,
                 AtomicFile::Durability durability = AtomicFile::Durability::Synced);
// Replaces the file at path with what write puts in the stream, through an AtomicFile. An
// exception from write leaves the old file and is passed on.
void ReplaceFile(const std::string& path, const std::function<void(Stream&)>& write,
                 std::optional<mode_t> mode = std::nullopt);

// Opens an existing regular file to read, without ever waiting: a pipe, device or directory in
// its place is refused instead of blocking the reader. Nothing when no file has that name;
// throws Error "Cannot open file "PATH". REASON" otherwise.
std::optional<FileStream> OpenRegularFile(const std::string& path);

// The first maxSize bytes (at most) of a regular file; nothing when it does not exist. Throws
// Error when it exists but cannot be read or is no regular file.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxSize);
// At most maxSize bytes from the stream's position.
std::string ReadStreamStart(Stream& stream, std::size_t maxSize);

} // namespace tvx
