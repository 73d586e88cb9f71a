#include "DateName.h"

#include <array>

namespace tvx::manager {

namespace {

constexpr std::array<const char*, 12> MonthNames{"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// The characters [at, at + length) as a decimal number; nothing unless they are all digits.
std::optional<int> digits(std::string_view name, std::size_t at, std::size_t length) {
    if (name.size() < at + length) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

} // namespace

std::int64_t CaptureTime::key() const {
    return ((((std::int64_t(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 +
           second;
}

std::optional<CaptureTime> CaptureTimeOfName(std::string_view name) {
    const auto year = digits(name, 0, 4);
    const auto month = digits(name, 5, 2);
    const auto day = digits(name, 8, 2);
    const auto hour = digits(name, 11, 2);
    const auto minute = digits(name, 14, 2);
    const auto second = digits(name, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year == 0 || *month == 0 || *month > 12 || *day == 0) return std::nullopt;
    return CaptureTime{*year, *month, *day, *hour, *minute, *second};
}

std::string_view DayKey(std::string_view name) {
    return name.substr(0, 10);
}

std::string TimeCaption(std::string_view name) {
    if (name.size() < 19) return {};
    std::string caption;
    caption.reserve(8);
    caption.append(name.substr(11, 2)).append(":");
    caption.append(name.substr(14, 2)).append(":");
    caption.append(name.substr(17, 2));
    return caption;
}

std::string DayHeading(std::string_view name) {
    const auto time = CaptureTimeOfName(name);
    if (!time) return {};
    std::string heading = MonthNames[std::size_t(time->month - 1)];
    heading.append(" ").append(name.substr(8, 2)).append(" ").append(name.substr(0, 4));
    return heading;
}

} // namespace tvx::manager
