#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvx::manager {

// One entry of a directory, as the listing met it.
struct DirectoryEntry {
    std::string name;
    bool directory = false;
};

// What one reading of the shown directory gives: the names the change check compares and the
// files the tiles show. Both come from the same reading, so that the check compares against
// exactly what the tiles were built from.
struct DirectoryListing {
    // The directory's ordinary files: neither hidden (a leading ".") nor directories, sorted by
    // name. Any of them added, removed or renamed, whatever its extension, is a change.
    std::vector<std::string> shellFiles;
    // The names shown, newest first.
    std::vector<std::string> fileNames;

    bool operator==(const DirectoryListing&) const = default;
};

// The browser's state: which auto-save directory is shown, of which kind, and its files in the
// order of the tiles (tile k shows FileNames()[k]).
class BrowserModel {
public:
    // `directory` ends in "/"; `extension` is ".bmp", ".boa" or ".wav".
    void setDirectory(std::string directory, std::string extension);

    const std::string& CurrentDir() const { return m_dir; }
    const std::string& CurrentExt() const { return m_ext; }
    const std::vector<std::string>& FileNames() const { return m_listing.fileNames; }
    const std::vector<std::string>& ShellHandlerBack() const { return m_listing.shellFiles; }
    std::string path(std::size_t tile) const { return m_dir + m_listing.fileNames.at(tile); }

    // Reads the directory again and takes what it holds now (the rebuild's listing).
    void reload();
    // The change check: whether the directory's ordinary files differ from those of the last
    // reload (a file added, removed or renamed; a file that only changes its contents is none).
    bool changedOnDisk() const;

    // The listing of these entries for files of `extension`: the files whose extension, in
    // lower case, is `extension` and whose name is a date name, newest first; names of one
    // moment in the order of their names, so that the order never depends on the directory's.
    static DirectoryListing Listing(std::vector<DirectoryEntry> entries,
                                    std::string_view extension);
    // The entries of a directory; none when it cannot be read.
    static std::vector<DirectoryEntry> ReadDirectory(const std::string& directory);

private:
    std::string m_dir;
    std::string m_ext;
    DirectoryListing m_listing;
};

} // namespace tvx::manager
