#include "core/io/AtomicFile.h"

#include "core/Error.h"
#include "core/io/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tvx {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
    throw Error("Cannot write file \"" + path + "\". " + std::strerror(error));
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path) {
        std::vector<char> name(path.begin(), path.end());
        const char suffix[] = ".XXXXXX";
        name.insert(name.end(), suffix, suffix + sizeof suffix);
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd < 0)
            fail(path, errno);
        m_name = name.data();
    }
    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& name() const { return m_name; }
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }
    void release() { m_name.clear(); }

private:
    int m_fd = -1;
    std::string m_name;
};

} // namespace

void ReplaceFile(const std::string& path, std::string_view content, mode_t mode) {
    TemporaryFile temporary(path);
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(temporary.fd(), data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(path, n < 0 ? errno : EIO);
        data += n;
        left -= std::size_t(n);
    }
    if (::fchmod(temporary.fd(), mode) != 0 || ::fsync(temporary.fd()) != 0)
        fail(path, errno);
    if (temporary.close() != 0)
        fail(path, errno);
    if (::rename(temporary.name().c_str(), path.c_str()) != 0)
        fail(path, errno);
    temporary.release();
    // The rename itself reaches the disk with the directory.
    const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxSize) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT)
        return std::nullopt;
    FileStream file(path, FileStream::Mode::OpenRead);
    std::string content;
    char block[16384];
    while (content.size() < maxSize) {
        const std::size_t n = file.read(block, std::min(sizeof block, maxSize - content.size()));
        if (n == 0)
            break;
        content.append(block, n);
    }
    return content;
}

} // namespace tvx
