#pragma once

#include "core/settings/PurgeOldFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

class SettingsWriter;

// Shown when an auto-save directory cannot be made to exist at start-up, even its default.
inline constexpr std::string_view AutoSaveDirsFailedMessage =
    "Could not create autosave directories.\r\nChange them from options dialog before anything.";

// The five values both programs share: the auto-save directories (each ending in "/") and the
// retention period of the captures in them.
struct AutoSaveSettings {
    std::string PhotoPath;
    std::string VideoPath;
    std::string AudioPath;
    std::int32_t AutoSavePriod = 1;  // 0 days, 1 weeks, 2 months
    std::int32_t AutoSaveNumber = 1; // count of units; the dialogs allow 1 to 1000

    static std::string DefaultPhotoPath(const std::string& tempDir) {
        return tempDir + "XoltTvx3/Photo/";
    }
    static std::string DefaultVideoPath(const std::string& tempDir) {
        return tempDir + "XoltTvx3/Video/";
    }
    static std::string DefaultAudioPath(const std::string& tempDir) {
        return tempDir + "XoltTvx3/Audio/";
    }

    RetentionPeriod retention() const { return {AutoSavePriod, AutoSaveNumber}; }

    // The start-up resolution, photo, video, audio in turn: a path that EnsureDirectory cannot
    // make exist becomes its default under tempDir. Then true when all three exist (the defaults
    // are created now). Every path ends in "/" afterwards, so a file name can be appended.
    bool resolveDirectories(const std::string& tempDir);

    // The retention clean-up of the photo, video and audio directories in this order; the names
    // deleted, with their directories.
    std::vector<std::string> purgeOldFiles(const LocalDate& today) const;

    // PhotoPath, VideoPath, AudioPath, AutoSaveNumber, AutoSavePriod: the end of both programs'
    // options write.
    void write(SettingsWriter& writer) const;
};

} // namespace tvx
