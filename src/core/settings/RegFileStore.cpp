#include "core/settings/RegFileStore.h"

#include "core/io/AtomicFile.h"
#include "core/settings/DesktopEntry.h"
#include "core/settings/EnsureDirectory.h"
#include "core/settings/RegFile.h"
#include "core/settings/UserDirectories.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvx {

namespace {

std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Holds an exclusive lock on the lock file beside the store while it lives.
class StoreLock {
public:
    explicit StoreLock(const std::string& storePath) {
        const std::string lockPath = storePath + ".lock";
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        int result;
        do {
            result = ::flock(m_fd, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~StoreLock() {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace

RegFileStore::RegFileStore(std::string storePath, std::string autostartPath)
    : m_storePath(std::move(storePath)), m_autostartPath(std::move(autostartPath)) {}

RegFileStore RegFileStore::forUser() {
    const std::string config = ConfigHome();
    if (config.empty())
        return RegFileStore({}, {});
    return RegFileStore(config + "Xolt/Tvx3.reg", config + "autostart/tvx3.desktop");
}

std::unique_ptr<SettingsStore> SettingsStore::open() {
    return std::make_unique<RegFileStore>(RegFileStore::forUser());
}

std::optional<RegistryKey> RegFileStore::readKey() const {
    if (m_storePath.empty())
        return std::nullopt;
    try {
        // One byte more than a store may hold, so that an oversized file reads as damaged.
        const auto text = ReadFileStart(m_storePath, RegFile::MaxFileSize + 1);
        return text ? RegFile::parse(*text).key : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool RegFileStore::writeKey(const std::function<void(RegistryKey&)>& change) {
    if (m_storePath.empty() || !MakeDirectoryPath(parentOf(m_storePath)))
        return false;
    try {
        const StoreLock lock(m_storePath);
        if (!lock.held())
            return false;
        // A missing file starts an empty key. A file that exists but cannot be read (or is no
        // regular file) fails the write, so that a passing error never wipes the values.
        RegistryKey key;
        if (auto file = OpenRegularFile(m_storePath)) {
            const auto contents = RegFile::parse(ReadStreamStart(*file, RegFile::MaxFileSize + 1));
            key = contents.key.value_or(RegistryKey());
            // The values that could be read go on; the file as it was is kept beside the store
            // before the repaired one replaces it, so that what was skipped can still be found.
            if (contents.damaged) {
                file->setPosition(0);
                ReplaceFile(
                    damagedCopyPath(), [&](Stream& out) { out.copyFrom(*file, 0); }, 0600);
            }
        }
        change(key);
        ReplaceFile(m_storePath, RegFile::format(key), 0600);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegFileStore::runEntryExists() const {
    struct stat info {};
    return !m_autostartPath.empty() && ::stat(m_autostartPath.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

bool RegFileStore::writeRunEntry(const std::string& programPath) {
    if (m_autostartPath.empty() || !MakeDirectoryPath(parentOf(m_autostartPath)))
        return false;
    try {
        ReplaceFile(m_autostartPath, AutostartEntry(programPath), 0644);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegFileStore::deleteRunEntry() {
    if (m_autostartPath.empty())
        return false;
    return ::unlink(m_autostartPath.c_str()) == 0 || errno == ENOENT;
}

} // namespace tvx
