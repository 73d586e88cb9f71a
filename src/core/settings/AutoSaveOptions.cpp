#include "core/settings/AutoSaveOptions.h"

#include "core/settings/EnsureDirectory.h"
#include "core/settings/UserDirectories.h"

#include <algorithm>

namespace tvx {

namespace {

std::int32_t clamped(std::int64_t value, NumberRange range) {
    return std::int32_t(std::clamp(value, range.low, range.high));
}

// A directory that file names are appended to. Only "/" separates: a final "\" is part of the
// directory's name here, and a path ending in it without a "/" would put the captures beside
// the directory, under names beginning with it.
std::string directoryPath(const std::string& path) {
    return WithTrailingSeparator(path);
}

} // namespace

AutoSaveOptions AutoSaveOptions::Load(const AutoSaveSettings& settings) {
    AutoSaveOptions options;
    options.PhotoPath = settings.PhotoPath;
    options.VideoPath = settings.VideoPath;
    options.AudioPath = settings.AudioPath;
    options.AutoSaveNumber = clamped(settings.AutoSaveNumber, AutoSaveNumberRange);
    options.AutoSavePriod = clamped(settings.AutoSavePriod, AutoSavePriodRange);
    return options;
}

std::optional<std::string> AutoSaveOptions::checkDirectories() const {
    if (!EnsureDirectory(PhotoPath)) return std::string(PhotoPathFailedMessage);
    if (!EnsureDirectory(VideoPath)) return std::string(VideoPathFailedMessage);
    if (!EnsureDirectory(AudioPath)) return std::string(AudioPathFailedMessage);
    return std::nullopt;
}

void AutoSaveOptions::apply(AutoSaveSettings& settings) const {
    settings.PhotoPath = directoryPath(PhotoPath);
    settings.VideoPath = directoryPath(VideoPath);
    settings.AudioPath = directoryPath(AudioPath);
    settings.AutoSaveNumber = AutoSaveNumber;
    settings.AutoSavePriod = AutoSavePriod;
}

} // namespace tvx
