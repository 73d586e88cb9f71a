#pragma once

#include "core/io/Stream.h"

#include <string>

namespace tvx {

// A file on disk, unbuffered: callers that read or write in small pieces wrap it or, as the
// zlib layers do, move 64 KB blocks.
class FileStream : public Stream {
public:
    enum class Mode {
        OpenRead,        // existing file, read only
        OpenReadWrite,   // existing file, read and write
        Create,          // new or truncated file, read and write
        CreateExclusive, // new file only; fails if the name exists (nothing is ever overwritten)
    };

    // Throws Error "Cannot open file "NAME". REASON" or "Cannot create file "NAME". REASON".
    FileStream(const std::string& path, Mode mode);
    // Wraps a descriptor the caller keeps open and closes (standard input or output).
    static FileStream borrow(int fd, const std::string& name);
    // Takes over an open descriptor of the file at path, closing it with the stream.
    static FileStream adopt(int fd, const std::string& path);
    FileStream(FileStream&& other) noexcept;
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // A read or write the system refuses throws StreamReadError or StreamWriteError with the
    // file's name and the system's reason.
    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override;
    void truncate(std::int64_t size);
    // Closes the file now (an owned one); throws StreamWriteError when the system reports at
    // closing that earlier writes failed. Later reads and writes fail.
    void close();

    const std::string& path() const { return m_path; }
    int handle() const { return m_fd; }

private:
    FileStream() = default;

    std::string m_path;
    int m_fd = -1;
    bool m_owned = true;
};

} // namespace tvx
