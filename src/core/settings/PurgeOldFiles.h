#pragma once

#include "core/settings/DateFileName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// How long captures are kept: AutoSaveNumber units of AutoSavePriod (0 days, 1 weeks, 2 months).
struct RetentionPeriod {
    std::int32_t AutoSavePriod = 1;
    std::int32_t AutoSaveNumber = 1;
};

// The limit in days: the number of days, weeks x 7, or months x 30. Nothing (the clean-up is off)
// for a unit outside 0..2 or a count below 1, which only a hand-edited store can hold: either
// would otherwise make every capture old enough to delete.
std::optional<std::int64_t> RetentionLimitDays(const RetentionPeriod& period);

// The date at the start of a name: characters 1-4, 6-7 and 9-10 as year, month and day, a part
// that is not a decimal number counting as 0. Nothing unless all three are non-zero. The rest of
// the name, its extension included, is not looked at.
std::optional<LocalDate> DateFromFileName(std::string_view name);

// Age in days with a month counted as 30 days and a year as 365, whatever the calendar says:
// (Y - y) x 365 + (M - m) x 30 + (D - d). A future date gives a negative age.
std::int64_t FileAgeDays(const LocalDate& fileDate, const LocalDate& today);

// Deletes the entries of directory (ending in "/") whose name begins with a date at least the
// limit old, and returns their names in the order met. Only regular files directly in the
// directory are deleted: subdirectories and links are never entered or removed, and a file the
// user made read-only is kept. An empty, missing or unreadable directory deletes nothing;
// a deletion that fails is skipped. Records the program's PurgeOldFiles step.
std::vector<std::string> PurgeOldFiles(const std::string& directory, const RetentionPeriod& period,
                                       const LocalDate& today);
std::vector<std::string> PurgeOldFiles(const std::string& directory, const RetentionPeriod& period);

} // namespace tvx
