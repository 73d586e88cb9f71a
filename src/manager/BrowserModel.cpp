#include "BrowserModel.h"

#include "DateName.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace tvx::manager {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string lowerExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string extension(name.substr(dot));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return extension;
}

} // namespace

void BrowserModel::setDirectory(std::string directory, std::string extension) {
    m_dir = std::move(directory);
    m_ext = std::move(extension);
    m_listing = {};
}

void BrowserModel::reload() {
    m_listing = Listing(ReadDirectory(m_dir), m_ext);
}

bool BrowserModel::changedOnDisk() const {
    return Listing(ReadDirectory(m_dir), m_ext).shellFiles != m_listing.shellFiles;
}

DirectoryListing BrowserModel::Listing(std::vector<DirectoryEntry> entries,
                                       std::string_view extension) {
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    DirectoryListing listing;
    struct Shown {
        std::int64_t moment;
        const std::string* name;
    };
    std::vector<Shown> shown;
    for (const DirectoryEntry& entry : entries) {
        if (entry.directory) continue;
        if (!entry.name.starts_with('.')) listing.shellFiles.push_back(entry.name);
        if (lowerExtension(entry.name) != extension) continue;
        if (const auto moment = CaptureTimeOfName(entry.name))
            shown.push_back({moment->key(), &entry.name});
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown& a, const Shown& b) { return a.moment > b.moment; });
    listing.fileNames.reserve(shown.size());
    for (const Shown& item : shown)
        listing.fileNames.push_back(*item.name);
    return listing;
}

std::vector<DirectoryEntry> BrowserModel::ReadDirectory(const std::string& directory) {
    std::vector<DirectoryEntry> entries;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
    if (!dir) return entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // A link counts as what it points to; a file system without types is asked.
            struct stat info {};
            const std::string path = directory + std::string(name);
            isDirectory = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back({std::string(name), isDirectory});
    }
    return entries;
}

} // namespace tvx::manager
