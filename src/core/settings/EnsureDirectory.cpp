/*
 * Creates a directory path one "/"-ended prefix at a time, then judges success only by whether the
 * whole path is a directory.
 */
#include "core/settings/EnsureDirectory.h"

#include "core/text/StepTrace.h"

#include <sys/stat.h>

namespace tvx {

bool MakeDirectoryPath(const std::string& path) {
    if (path.empty())
        return false;
    // Starting at 1 keeps a leading "/" from making an empty prefix. Going up to path.size() makes
    // the whole path the last prefix tried.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string prefix = path.substr(0, i);
        struct stat info {};
        // Only missing prefixes are made; a prefix that exists as a file makes the final test
        // fail.
        if (::stat(prefix.c_str(), &info) != 0)
            ::mkdir(prefix.c_str(), 0700); // a failure shows in the final test
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EnsureDirectory(const std::string& path) {
    RecordSharedStep(SharedSteps().ensureDirectory);
    return MakeDirectoryPath(path);
}

} // namespace tvx
