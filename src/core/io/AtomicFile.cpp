#include "core/io/AtomicFile.h"

#include "core/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvx {

namespace {

// Names tried for the temporary file before giving up: each taken one was made by someone else.
constexpr int MaxNameAttempts = 100;

[[noreturn]] void fail(const std::string& path, int error) {
    throw Error("Cannot write file \"" + path + "\". " + std::strerror(error));
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The file a name stands for: the target of a link to an existing file, else the name itself
// (a link to nothing is replaced like a missing file).
std::string followLinks(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

AtomicFile::AtomicFile(const std::string& path, std::optional<mode_t> mode, Durability durability)
    : m_path(path), m_mode(mode), m_durability(durability) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) fail(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        const int fd = openRetrying(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) fail(path, errno);
        m_file.emplace(FileStream::adopt(fd, path));
        return;
    }
    m_path = followLinks(path);
    // The temporary file is never more open than the final one will be: it is made with the
    // final bits (less the umask), and commit sets exact bits where they were asked for or kept.
    mode_t createMode = 0666;
    if (mode) {
        createMode = *mode & 07777;
    } else if (exists) {
        createMode = existing.st_mode & 0777;
        m_mode = createMode;
    }
    const std::string prefix = m_path + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        const int fd =
            openRetrying(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd >= 0) {
            m_temporary = std::move(name);
            m_file.emplace(FileStream::adopt(fd, path));
            return;
        }
        // A taken name belongs to someone else: it is passed over, never removed.
        if (errno != EEXIST || n == MaxNameAttempts) fail(path, errno);
    }
}

AtomicFile::~AtomicFile() {
    if (m_temporary.empty()) return;
    m_file.reset();
    ::unlink(m_temporary.c_str());
}

void AtomicFile::commit() {
    if (m_temporary.empty()) {
        m_file->close();
        return;
    }
    const int fd = m_file->handle();
    if (m_mode && ::fchmod(fd, *m_mode) != 0) fail(m_path, errno);
    const bool synced = m_durability == Durability::Synced;
    if (synced && ::fsync(fd) != 0) fail(m_path, errno);
    m_file->close();
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) fail(m_path, errno);
    m_temporary.clear();
    if (!synced) return;
    // The rename itself reaches the disk with the directory.
    const int dir = openRetrying(directoryOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void ReplaceFile(const std::string& path, std::string_view content, mode_t mode,
                 AtomicFile::Durability durability) {
    AtomicFile file(path, mode, durability);
    file.stream().writeBuffer(content.data(), content.size());
    file.commit();
}

void ReplaceFile(const std::string& path, const std::function<void(Stream&)>& write,
                 std::optional<mode_t> mode) {
    AtomicFile file(path, mode);
    write(file.stream());
    file.commit();
}

std::optional<FileStream> OpenRegularFile(const std::string& path) {
    const auto refuse = [&](const char* reason) -> std::optional<FileStream> {
        throw Error("Cannot open file \"" + path + "\". " + reason);
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::nullopt : refuse(std::strerror(errno));
    // Refused before opening: opening a pipe for reading waits for a writer, and opening a
    // device can act on it.
    if (S_ISDIR(info.st_mode)) return refuse(std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode)) return refuse("Not a regular file");
    // The name may have changed hands since: open without waiting and look again at what opened.
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? std::nullopt : refuse(std::strerror(errno));
    FileStream file = FileStream::adopt(fd, path);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return refuse("Not a regular file");
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::string ReadStreamStart(Stream& stream, std::size_t maxSize) {
    std::string content;
    char block[16384];
    while (content.size() < maxSize) {
        const std::size_t n = stream.read(block, std::min(sizeof block, maxSize - content.size()));
        if (n == 0) break;
        content.append(block, n);
    }
    return content;
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxSize) {
    auto file = OpenRegularFile(path);
    if (!file) return std::nullopt;
    return ReadStreamStart(*file, maxSize);
}

} // namespace tvx
