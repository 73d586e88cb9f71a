/*
 * Turns the local clock into date names and creates capture files under them. now and today read
 * the clock through localtime_r. DateFileName formats a moment as a date name, and parse checks a
 * YYYY-MM-DD text against the calendar. CreateDateFiles tries the plain name, then numbered
 * variants, until every place can take a new file under it.
 */
#include "core/settings/DateFileName.h"

#include "core/Error.h"
#include "core/text/StepTrace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace tvx {

namespace {

// localtime_r fills a struct owned by the caller, so concurrent calls do not share one static
// buffer.
std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    return parts;
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling link still makes its name count as taken.
    return ::lstat(path.c_str(), &info) == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1..12, since it indexes the table; parse checks the month before it calls
    // here.
    return month == 2 && leap ? 29 : days[month - 1];
}

// Numbers tried after the plain date name before giving up: far more captures than one second
// can hold.
constexpr int MaxNameAttempts = 10000;

} // namespace

LocalDateTime LocalDateTime::now() {
    const std::tm parts = localNow();
    // struct tm counts years from 1900 and months from 0.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

LocalDate LocalDate::today() {
    const std::tm parts = localNow();
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

std::optional<LocalDate> LocalDate::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // A non-digit yields -1, which the range checks below then reject.
    const auto number = [&text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const LocalDate date{number(0, 4), number(5, 2), number(8, 2)};
    // Example: "2023-02-29" fails because 29 > 28, while "2024-02-29" passes.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

std::string DateFileName(const LocalDateTime& m) {
    char text[64];
    // The precision pads with zeros: year 7, month 5 gives "0007-05"; four-digit years give the 19
    // characters of DateNameLength.
    std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d,%.2d-%.2d-%.2d", m.year, m.month, m.day,
                  m.hour, m.minute, m.second);
    return text;
}

std::string DateFileName() {
    RecordSharedStep(SharedSteps().dateFileName);
    return DateFileName(LocalDateTime::now());
}

DateFiles CreateDateFiles(const std::string& dateName, const std::vector<SavePlace>& places) {
    for (int attempt = 1; attempt <= MaxNameAttempts; ++attempt) {
        DateFiles result;
        // Attempt 1 uses the plain name, attempt 3 gives "<dateName> (3)".
        result.name = attempt == 1 ? dateName : dateName + " (" + std::to_string(attempt) + ")";
        bool taken = false;
        for (const auto& place : places)
            taken = taken || exists(place.directory + result.name + place.extension);
        if (taken)
            continue;
        try {
            for (const auto& place : places)
                result.files.emplace_back(place.directory + result.name + place.extension,
                                          FileStream::Mode::CreateExclusive);
            return result;
        } catch (const Error&) {
            // Another program took the name between the test and the creation: give back what
            // this attempt made and try the next number. Any other failure is the caller's.
            for (const auto& file : result.files)
                ::unlink(file.path().c_str());
            // emplace_back leaves the vector unchanged when the constructor throws, so the
            // vector's size is the index of the place that failed. Example: with two places, the
            // first created and the second throwing, failed is 1.
            const std::size_t failed = result.files.size();
            // If the failing file does not exist now, its name was not taken, so the error is
            // rethrown.
            if (!exists(places[failed].directory + result.name + places[failed].extension))
                throw;
        }
    }
    // Only reachable with places: without any, the first attempt succeeds.
    throw Error("Cannot create file \"" + places[0].directory + dateName + places[0].extension +
                "\". " + std::strerror(EEXIST));
}

} // namespace tvx
