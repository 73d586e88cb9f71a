/*
 * Finds where this user's files go. Each environment variable counts only when it holds an
 * absolute path, and the home directory falls back from HOME to the password database. Directories
 * come back ending in "/", or empty when nothing fits. FindTempDir tries the cache directory
 * first, then a per-user directory under TMPDIR or /tmp that must pass ownership and permission
 * checks, then the program's own directory.
 */
#include "core/settings/UserDirectories.h"

#include "core/settings/EnsureDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tvx {

namespace {

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeDirectory() {
    if (std::string home = absoluteVariable("HOME"); !home.empty())
        return home;
    // getpwuid_r is the reentrant lookup, and it reports an error when the entry does not fit the
    // 16 KiB buffer. Any failure, or a home that is not absolute, gives empty.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string xdgDirectory(const char* variable, const char* homeRelative) {
    if (std::string dir = absoluteVariable(variable); !dir.empty())
        return WithTrailingSeparator(dir);
    const std::string home = homeDirectory();
    // With HOME at /home/u, ConfigHome gives "/home/u/.config/".
    return home.empty() ? std::string() : WithTrailingSeparator(home) + homeRelative;
}

// A directory in the shared temporary path is ours only when nobody could have placed it there
// for us: a real directory (not a link), owned by this user, closed to everybody else.
std::string privateTemporaryDirectory() {
    std::string base = absoluteVariable("TMPDIR");
    if (base.empty())
        base = "/tmp";
    const std::string dir = WithTrailingSeparator(base) + "tvx-" + std::to_string(::geteuid());
    ::mkdir(dir.c_str(), 0700);
    struct stat info {};
    // lstat does not follow a link, so a link fails S_ISDIR. Mode & 077 rejects any permission bit
    // for group or others.
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return dir + "/";
}

} // namespace

std::string WithTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string ConfigHome() { return xdgDirectory("XDG_CONFIG_HOME", ".config/"); }

std::string CacheHome() { return xdgDirectory("XDG_CACHE_HOME", ".cache/"); }

std::string ProgramFile() {
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink writes no terminating zero and stops at the buffer's size, so a result that
        // fills the buffer may be cut short. The buffer therefore doubles, up to 1 MiB, before the
        // lookup gives up.
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (std::size_t(n) < buffer.size())
            return std::string(buffer.data(), std::size_t(n));
        if (buffer.size() >= (std::size_t(1) << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDirectory() {
    const std::string file = ProgramFile();
    // When ProgramFile is empty, rfind gives npos, npos + 1 wraps to 0, and the result is empty.
    // Otherwise the trailing "/" is kept.
    return file.substr(0, file.rfind('/') + 1);
}

std::string FindTempDir(const std::string& programDirectory) {
    if (const std::string cache = CacheHome(); !cache.empty() && MakeDirectoryPath(cache))
        return cache;
    if (std::string dir = privateTemporaryDirectory(); !dir.empty())
        return dir;
    return WithTrailingSeparator(programDirectory);
}

} // namespace tvx
