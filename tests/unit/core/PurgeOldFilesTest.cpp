/*
 * Checks the clean-up of old date-named files. A file's date is read from fixed characters at the
 * start of its name, and its age comes from a formula of 365-day years and 30-day months. The
 * limit comes from a unit and a count. PurgeOldFiles deletes the plain files of one directory
 * whose age reaches that limit and returns their names, without entering subdirectories or
 * touching link targets.
 */
#include "core/settings/PurgeOldFiles.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace tvx;
using tvx::testing::ScopedEnv;
using tvx::testing::ScratchDir;

namespace {

// The age is the difference in years × 365, plus the difference in months × 30, plus the
// difference in days, always today minus the file. It can therefore be negative, or smaller than
// the calendar gap around a month end.
TEST(PurgeOldFiles, AgeCountsMonthsAsThirtyDaysAndYearsAs365) {
    struct Case {
        LocalDate file, today;
        std::int64_t age;
    };
    const Case cases[] = {
        {{2007, 5, 14}, {2007, 5, 21}, 7},
        {{2007, 5, 15}, {2007, 5, 21}, 6},
        {{2007, 1, 31}, {2007, 2, 1}, 0},    // across a month end: 30 + 1 - 31
        {{2006, 12, 31}, {2007, 1, 1}, 5},   // across a year end: 365 - 330 - 30
        {{2006, 12, 1}, {2007, 1, 1}, 35},
        {{2007, 3, 1}, {2007, 2, 28}, -3},   // calendar order does not matter, only the formula
        {{2007, 5, 22}, {2007, 5, 21}, -1},  // dated in the future
        {{1, 1, 1}, {9999, 12, 31}, 9998 * 365 + 11 * 30 + 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileAgeDays(c.file, c.today), c.age)
            << c.file.year << "-" << c.file.month << "-" << c.file.day;
}

// Unit 0 counts days, 1 weeks and 2 months of 30 days. The product is taken in 64 bits, so INT_MAX
// months does not overflow.
TEST(PurgeOldFiles, LimitFromUnitAndCount) {
    struct Case {
        std::int32_t unit, count;
        std::optional<std::int64_t> limit;
    };
    const Case cases[] = {
        {0, 1, 1},        {1, 1, 7},        {2, 1, 30},     {0, 1000, 1000}, {1, 1000, 7000},
        {2, 1000, 30000}, {2, INT_MAX, std::int64_t(INT_MAX) * 30},
        // A unit or count no dialog can store turns the clean-up off instead of deleting all.
        {3, 1, std::nullopt},  {-1, 1, std::nullopt}, {1, 0, std::nullopt},
        {0, -5, std::nullopt}, {INT_MIN, INT_MIN, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetentionLimitDays({c.unit, c.count}), c.limit) << c.unit << " " << c.count;
}

// Only digits at fixed places are read and the separators are skipped. A zero month is refused,
// yet month 13 and day 45 are accepted.
TEST(PurgeOldFiles, ReadsTheDateFromFixedCharacters) {
    struct Case {
        const char* name;
        std::optional<LocalDate> date;
    };
    const Case cases[] = {
        {"2007-05-14,13-45-09.bmp", LocalDate{2007, 5, 14}},
        {"2007-05-14,13-45-09 (2).bmp", LocalDate{2007, 5, 14}},
        {"2001-01-01 report.doc", LocalDate{2001, 1, 1}},
        {"2001x01y01", LocalDate{2001, 1, 1}}, // the separators are not looked at
        {"2007-13-45", LocalDate{2007, 13, 45}},
        {"notes.txt", std::nullopt},
        {"2007-00-14", std::nullopt},
        {"2007-05-0", std::nullopt},
        {"2007-5-14.bmp", std::nullopt},
        {"20O7-05-14", std::nullopt},
        {"+007-05-14", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFromFileName(c.name), c.date) << c.name;
}

// Deleted names come back in directory-listing order, which is not fixed, so both sides are sorted
// before they are compared.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PurgeOldFiles, DeletesOnlyOldDateNamedFilesOfTheDirectoryItself) {
    ScratchDir dir;
    ScratchDir outside;
    const std::string keep[] = {
        "2007-05-15,09-00-00.bmp",  // six days old
        "2007-05-22,00-00-00.bmp",  // dated tomorrow
        "notes.txt",
        "2007-00-01 zero month.bmp",
        ".2001-01-01 hidden", // a dot file's own first characters are not a date
    };
    // These reach the seven-day limit: age 7 is deleted while age 6 is kept, so the limit is
    // inclusive.
    const std::string gone[] = {
        "2007-05-14,13-45-09.bmp", // seven days old
        "2007-05-14,13-45-09 (2).bmp",
        "2001-01-01 report.doc",
    };
    for (const auto& name : keep)
        dir.write(name, "x");
    for (const auto& name : gone)
        dir.write(name, "x");
    // Never entered, never removed: an old-dated subdirectory with old files in it, a link to an
    // old file elsewhere, and a file the user protected.
    dir.write("2001-01-01,00-00-00/2001-01-01,00-00-00.bmp", "x");
    outside.write("2001-01-01,00-00-00.bmp", "elsewhere");
    // The link's own name carries an old date, yet both the link and its target outside the
    // directory must survive.
    std::filesystem::create_symlink(outside / "2001-01-01,00-00-00.bmp", dir / "2001-02-02.bmp");
    dir.write("2001-03-03 protected.bmp", "x");
    ::chmod((dir / "2001-03-03 protected.bmp").c_str(), 0444);

    // Unit 1 with count 1 is a seven-day limit.
    const auto deleted = PurgeOldFiles(dir.path(), {1, 1}, {2007, 5, 21});

    EXPECT_EQ(sorted(deleted),
              sorted({"2007-05-14,13-45-09.bmp", "2007-05-14,13-45-09 (2).bmp",
                      "2001-01-01 report.doc"}));
    for (const auto& name : keep)
        EXPECT_TRUE(dir.exists(name)) << name;
    EXPECT_TRUE(dir.exists("2001-01-01,00-00-00/2001-01-01,00-00-00.bmp"));
    EXPECT_TRUE(dir.exists("2001-02-02.bmp"));
    EXPECT_EQ(outside.read("2001-01-01,00-00-00.bmp"), "elsewhere");
    EXPECT_TRUE(dir.exists("2001-03-03 protected.bmp"));
}

// With a one-month limit of 30 days the formula, not the calendar, decides: age 35 goes and age 5
// stays.
TEST(PurgeOldFiles, MonthsAcrossAYearEnd) {
    ScratchDir dir;
    dir.write("2006-12-01,10-00-00.boa", "x"); // 35 days by the formula
    dir.write("2006-12-31,10-00-00.boa", "x"); // 5 days
    EXPECT_EQ(PurgeOldFiles(dir.path(), {2, 1}, {2007, 1, 1}),
              std::vector<std::string>{"2006-12-01,10-00-00.boa"});
    EXPECT_TRUE(dir.exists("2006-12-31,10-00-00.boa"));
}

// A one-day limit deletes age 1 and keeps age 0, although by the calendar the age-0 file was
// written the day before.
TEST(PurgeOldFiles, OneDayLimitKeepsYesterdayAcrossAMonthEnd) {
    ScratchDir dir;
    dir.write("2007-01-31,23-59-59.wav", "x"); // age 0 on 2007-02-01
    dir.write("2007-01-30,23-59-59.wav", "x"); // age 1
    EXPECT_EQ(PurgeOldFiles(dir.path(), {0, 1}, {2007, 2, 1}),
              std::vector<std::string>{"2007-01-30,23-59-59.wav"});
}

TEST(PurgeOldFiles, AnImpossibleUnitOrAMissingDirectoryDeletesNothing) {
    ScratchDir dir;
    dir.write("2001-01-01,00-00-00.bmp", "x");
    // A unit of 3 or a count of 0 gives no limit, so nothing is deleted rather than everything.
    EXPECT_TRUE(PurgeOldFiles(dir.path(), {3, 1}, {2007, 1, 1}).empty());
    EXPECT_TRUE(PurgeOldFiles(dir.path(), {0, 0}, {2007, 1, 1}).empty());
    EXPECT_TRUE(dir.exists("2001-01-01,00-00-00.bmp"));
    // A missing directory or an empty path gives an empty list rather than an error.
    EXPECT_TRUE(PurgeOldFiles(dir / "missing/", {0, 1}, {2007, 1, 1}).empty());
    EXPECT_TRUE(PurgeOldFiles("", {0, 1}, {2007, 1, 1}).empty());
}

} // namespace
