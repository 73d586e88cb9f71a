#pragma once

#include "core/io/FileStream.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// A local calendar date and time of day, seconds included.
struct LocalDateTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    static LocalDateTime now();
    bool operator==(const LocalDateTime&) const = default;
};

// A local calendar date, as the retention clean-up compares them.
struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;

    static LocalDate today();
    // "YYYY-MM-DD" naming a real calendar day, else nothing.
    static std::optional<LocalDate> parse(std::string_view text);
    bool operator==(const LocalDate&) const = default;
};

// Length of a date name: "2007-05-14,13-45-09".
inline constexpr std::size_t DateNameLength = 19;

// The date name of a moment: year, month, day, hour, minute and second as
// "%.4d-%.2d-%.2d,%.2d-%.2d-%.2d"; milliseconds are dropped.
std::string DateFileName(const LocalDateTime& moment);
// The date name of now. Records the program's DateFileName step.
std::string DateFileName();

// Where one capture file goes: a directory ending in "/" and an extension with its dot.
struct SavePlace {
    std::string directory;
    std::string extension;
};

// The capture files of one date name, created and open for writing.
struct DateFiles {
    std::string name;              // the date name used, "(n)" suffix included
    std::vector<FileStream> files; // one per place, in the order given
};

// Creates one new file in each place, all with the same name: the date name itself, or when
// any of them is taken (a second capture within the same second), the date name + " (2)",
// " (3)" and so on. Every file is created exclusively, so nothing existing is ever overwritten,
// and the name always begins with the 19-character date name, which is all that the clean-up and
// the files manager read. A video and its sound pass both places to share one name.
// Throws the Error of the first creation that fails for another reason than a taken name.
DateFiles CreateDateFiles(const std::string& dateName, const std::vector<SavePlace>& places);

} // namespace tvx
