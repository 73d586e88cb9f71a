#pragma once

#include "core/settings/AutoSaveSettings.h"
#include "core/settings/SettingsReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// The count of the retention period as both options dialogs let the user choose it.
inline constexpr NumberRange AutoSaveNumberRange{1, 1000};
// The retention period's unit, as the drop-down list's item index: "day(s)", "week(s)",
// "month(es)".
inline constexpr NumberRange AutoSavePriodRange{0, 2};

inline constexpr std::string_view PhotoPathFailedMessage = "Could not create Photo Path.";
inline constexpr std::string_view VideoPathFailedMessage = "Could not create Video Path.";
inline constexpr std::string_view AudioPathFailedMessage = "Could not create Audio Path.";

// What the Auto Save page of both options dialogs holds while it is open: the three directory
// edits as typed and the retention period. The page edits these; the settings change only when
// the dialog's OK applies them.
struct AutoSaveOptions {
    std::string PhotoPath;
    std::string VideoPath;
    std::string AudioPath;
    std::int32_t AutoSaveNumber = 3;
    std::int32_t AutoSavePriod = 0;

    // The page as it opens: the settings' values, the numbers brought into the page's ranges.
    static AutoSaveOptions Load(const AutoSaveSettings& settings);

    // Makes the photo, video and audio directories exist, in this order, and stops at the first
    // that cannot be: its message. Directories made before a failure stay.
    std::optional<std::string> checkDirectories() const;

    // Into the settings: each path ending in "/" (one is appended unless it is there), then the
    // retention period.
    void apply(AutoSaveSettings& settings) const;

    bool operator==(const AutoSaveOptions&) const = default;
};

} // namespace tvx
