#include "core/settings/PurgeOldFiles.h"

#include "core/text/StepTrace.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tvx {

namespace {

// A decimal number made of the characters [at, at + length) of the name; 0 when they are not all
// digits or the name is shorter.
int namePart(std::string_view name, std::size_t at, std::size_t length) {
    if (name.size() < at + length)
        return 0;
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

std::optional<std::int64_t> RetentionLimitDays(const RetentionPeriod& period) {
    if (period.AutoSaveNumber < 1)
        return std::nullopt;
    const std::int64_t count = period.AutoSaveNumber;
    switch (period.AutoSavePriod) {
    case 0: return count;
    case 1: return count * 7;
    case 2: return count * 30;
    default: return std::nullopt;
    }
}

std::optional<LocalDate> DateFromFileName(std::string_view name) {
    const LocalDate date{namePart(name, 0, 4), namePart(name, 5, 2), namePart(name, 8, 2)};
    if (date.year == 0 || date.month == 0 || date.day == 0)
        return std::nullopt;
    return date;
}

std::int64_t FileAgeDays(const LocalDate& file, const LocalDate& today) {
    return (std::int64_t(today.year) - file.year) * 365 +
           (std::int64_t(today.month) - file.month) * 30 + (std::int64_t(today.day) - file.day);
}

std::vector<std::string> PurgeOldFiles(const std::string& directory, const RetentionPeriod& period,
                                       const LocalDate& today) {
    RecordSharedStep(SharedSteps().purgeOldFiles);
    std::vector<std::string> deleted;
    const auto limit = RetentionLimitDays(period);
    if (!limit || directory.empty())
        return deleted;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
    if (!dir)
        return deleted;
    // Names are looked up and removed relative to the open directory, so a directory renamed or
    // replaced by a link while the clean-up runs cannot send a deletion somewhere else.
    const int dirFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        const auto date = DateFromFileName(name);
        if (!date || FileAgeDays(*date, today) < *limit)
            continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || !(info.st_mode & S_IWUSR))
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            deleted.emplace_back(name);
    }
    return deleted;
}

std::vector<std::string> PurgeOldFiles(const std::string& directory, const RetentionPeriod& period) {
    return PurgeOldFiles(directory, period, LocalDate::today());
}

} // namespace tvx
