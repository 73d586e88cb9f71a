/*
 * Wraps a POSIX file descriptor. The constructor opens a path by mode, while borrow() and adopt()
 * wrap a descriptor that is already open. m_owned decides whether the destructor and close()
 * release it. read() and write() retry when a signal interrupts them and otherwise throw with the
 * path and errno. seek() maps SeekOrigin onto lseek.
 */
#include "core/io/FileStream.h"

#include "core/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tvx {

FileStream::FileStream(const std::string& path, Mode mode) : m_path(path) {
    // Keeps the descriptor from being inherited by programs this process executes.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::OpenRead: flags |= O_RDONLY; break;
    case Mode::OpenReadWrite: flags |= O_RDWR; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case Mode::CreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    // Retried while a signal interrupts the open.
    do {
        m_fd = ::open(path.c_str(), flags, 0644);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        const bool creating = mode == Mode::Create || mode == Mode::CreateExclusive;
        throw Error(std::string(creating ? "Cannot create file \"" : "Cannot open file \"") + path +
                    "\". " + std::strerror(errno));
    }
}

FileStream FileStream::borrow(int fd, const std::string& name) {
    FileStream stream;
    stream.m_path = name;
    stream.m_fd = fd;
    // Neither the destructor nor close() will close a borrowed descriptor.
    stream.m_owned = false;
    return stream;
}

FileStream FileStream::adopt(int fd, const std::string& path) {
    FileStream stream;
    stream.m_path = path;
    stream.m_fd = fd;
    return stream;
}

FileStream::FileStream(FileStream&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(other.m_fd), m_owned(other.m_owned) {
    // The moved-from stream then closes nothing in its destructor.
    other.m_fd = -1;
}

FileStream::~FileStream() {
    if (m_fd >= 0 && m_owned)
        ::close(m_fd);
}

std::size_t FileStream::read(void* buffer, std::size_t count) {
    for (;;) {
        // Returns 0 at the end of the file, and may return fewer bytes than asked; callers loop.
        const ssize_t n = ::read(m_fd, buffer, count);
        if (n >= 0)
            return std::size_t(n);
        if (errno != EINTR) throw StreamReadError(m_path, errno);
    }
}

std::size_t FileStream::write(const void* buffer, std::size_t count) {
    for (;;) {
        // May write fewer bytes than asked; the count written is returned.
        const ssize_t n = ::write(m_fd, buffer, count);
        if (n >= 0)
            return std::size_t(n);
        if (errno != EINTR) throw StreamWriteError(m_path, errno);
    }
}

std::int64_t FileStream::seek(std::int64_t offset, SeekOrigin origin) {
    // Any origin other than Begin or Current maps to SEEK_END.
    const int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                       : origin == SeekOrigin::Current ? SEEK_CUR
                                                       : SEEK_END;
    const off_t at = ::lseek(m_fd, off_t(offset), whence);
    if (at < 0)
        throw Error("Stream seek error");
    return std::int64_t(at);
}

void FileStream::close() {
    if (m_fd < 0 || !m_owned) return;
    const int fd = m_fd;
    // Cleared before closing, so the stream counts as closed even when close throws.
    m_fd = -1;
    // The descriptor is gone whatever close reports, so it is never retried (POSIX 2024).
    if (::close(fd) != 0 && errno != EINTR) throw StreamWriteError(m_path, errno);
}

void FileStream::truncate(std::int64_t size) {
    // Sets the file's length; the descriptor's position is not moved.
    if (::ftruncate(m_fd, off_t(size)) != 0) throw StreamWriteError(m_path, errno);
}

} // namespace tvx
