#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvx::manager {

// The moment a capture's name gives: "2007-03-05,14-07-55" and whatever follows.
struct CaptureTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // One number that orders moments: later moments are larger.
    std::int64_t key() const;
    bool operator==(const CaptureTime&) const = default;
};

// The moment of a name the browser shows, or nothing for a name it leaves out. A shown name has
// a non-zero year, month and day in characters 1-4, 6-7 and 9-10 (counting from 1), a month from
// 1 to 12 (a heading needs its month's name) and digits for the hour, minute and second in
// characters 12-13, 15-16 and 18-19 (the sort reads them). The separators are not looked at.
std::optional<CaptureTime> CaptureTimeOfName(std::string_view name);
inline bool IsDateName(std::string_view name) {
    return CaptureTimeOfName(name).has_value();
}

// The day a shown name belongs to: its first 10 characters.
std::string_view DayKey(std::string_view name);
// Under a tile: "14:07:55" for a name that starts 2007-03-05,14-07-55.
std::string TimeCaption(std::string_view name);
// Over a day's tiles: "March 05 2007" for the same name.
std::string DayHeading(std::string_view name);

} // namespace tvx::manager
