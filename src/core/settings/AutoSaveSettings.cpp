/*
 * Keeps the shared auto-save values in step with the file system. resolveDirectories falls back to
 * defaults under tempDir, then adds the trailing separator. purgeOldFiles applies the retention
 * period to each of the three directories. write stores the five values in the order both programs
 * use.
 */
#include "core/settings/AutoSaveSettings.h"

#include "core/settings/EnsureDirectory.h"
#include "core/settings/SettingsWriter.h"
#include "core/settings/UserDirectories.h"

namespace tvx {

bool AutoSaveSettings::resolveDirectories(const std::string& tempDir) {
    if (!EnsureDirectory(PhotoPath))
        PhotoPath = DefaultPhotoPath(tempDir);
    if (!EnsureDirectory(VideoPath))
        VideoPath = DefaultVideoPath(tempDir);
    if (!EnsureDirectory(AudioPath))
        AudioPath = DefaultAudioPath(tempDir);
    // A stored path that exists but lacks its separator (edited by hand) would otherwise glue
    // file names to the directory's own name.
    PhotoPath = WithTrailingSeparator(PhotoPath);
    VideoPath = WithTrailingSeparator(VideoPath);
    AudioPath = WithTrailingSeparator(AudioPath);
    // The second EnsureDirectory pass decides the result, and && stops at the first directory that
    // still cannot exist.
    return EnsureDirectory(PhotoPath) && EnsureDirectory(VideoPath) && EnsureDirectory(AudioPath);
}

std::vector<std::string> AutoSaveSettings::purgeOldFiles(const LocalDate& today) const {
    std::vector<std::string> deleted;
    // The directories end in "/" after resolveDirectories, so directory + name is a full path.
    for (const std::string* dir : {&PhotoPath, &VideoPath, &AudioPath})
        for (const auto& name : PurgeOldFiles(*dir, retention(), today))
            deleted.push_back(*dir + name);
    return deleted;
}

void AutoSaveSettings::write(SettingsWriter& writer) const {
    writer.text("PhotoPath", PhotoPath);
    writer.text("VideoPath", VideoPath);
    writer.text("AudioPath", AudioPath);
    writer.number("AutoSaveNumber", AutoSaveNumber);
    writer.number("AutoSavePriod", AutoSavePriod);
}

} // namespace tvx
