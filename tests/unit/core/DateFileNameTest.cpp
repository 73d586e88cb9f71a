/*
 * Tests the date-based names given to captures and the files made under them. DateFileName formats
 * a LocalDateTime as fixed-width date and time parts, and LocalDate::parse accepts only valid
 * calendar days. CreateDateFiles takes one name and a list of places, each a directory plus an
 * extension. It numbers the name " (2)", " (3)" and so on until the name is free in every place.
 * It creates the files and removes those already made if a later one fails.
 */
#include "core/settings/DateFileName.h"

#include "support/ScratchDir.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <regex>

using namespace tvx;
using tvx::testing::ScopedEnv;
using tvx::testing::ScratchDir;

namespace {

TEST(DateFileName, FormatsEveryPartWithItsWidth) {
    struct Case {
        LocalDateTime moment;
        const char* name;
    };
    // Every part is zero-padded to its width, year included, so year 999 becomes "0999" and the
    // length never changes.
    const Case cases[] = {
        {{2007, 5, 14, 13, 45, 9}, "2007-05-14,13-45-09"},
        {{999, 1, 2, 3, 4, 5}, "0999-01-02,03-04-05"},
        {{2024, 12, 31, 23, 59, 59}, "2024-12-31,23-59-59"},
        {{2000, 2, 29, 0, 0, 0}, "2000-02-29,00-00-00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFileName(c.moment), c.name);
        EXPECT_EQ(DateFileName(c.moment).size(), DateNameLength);
    }
    // With no argument the current local time is used, so only the shape of the name is checked.
    EXPECT_TRUE(std::regex_match(DateFileName(),
                                 std::regex(R"(\d{4}-\d\d-\d\d,\d\d-\d\d-\d\d)")));
}

TEST(DateFileName, ParsesOnlyRealCalendarDays) {
    EXPECT_EQ(LocalDate::parse("2007-05-14"), (LocalDate{2007, 5, 14}));
    EXPECT_EQ(LocalDate::parse("2024-02-29"), (LocalDate{2024, 2, 29}));
    // The rejected inputs include 2023 and 1900, which are not leap years (1900 is divisible by
    // 100 but not 400). Also rejected are year 0000, an unpadded month, a wrong separator,
    // trailing text, a letter O in the year, and an empty string.
    for (const char* bad : {"2023-02-29", "1900-02-29", "2007-13-01", "2007-00-10", "2007-04-31",
                            "2007-05-00", "0000-01-01", "2007-5-14", "2007/05/14", "2007-05-14x",
                            "20O7-05-14", ""})
        EXPECT_FALSE(LocalDate::parse(bad)) << bad;
}

TEST(DateFileName, SecondCaptureOfTheSameSecondGetsANumberedName) {
    ScratchDir dir;
    const std::string date = "2007-05-14,13-45-09";
    const std::vector<SavePlace> photos{{dir.path(), ".bmp"}};
    {
        // The inner scope ends the first capture's file before the second call looks for a free
        // name.
        auto first = CreateDateFiles(date, photos);
        EXPECT_EQ(first.name, date);
        first.files[0].writeBuffer("first", 5);
    }
    const auto second = CreateDateFiles(date, photos);
    EXPECT_EQ(second.name, date + " (2)");
    EXPECT_EQ(second.files[0].path(), dir / (date + " (2).bmp"));
    EXPECT_EQ(dir.read(date + ".bmp"), "first") << "the earlier capture must stay as it was";
    // Anything holding a name, a directory or a dangling link too, is passed over.
    std::filesystem::create_directory(dir / (date + " (3).bmp"));
    std::filesystem::create_symlink(dir / "nowhere", dir / (date + " (4).bmp"));
    EXPECT_EQ(CreateDateFiles(date, photos).name, date + " (5)");
    // The dangling link is not followed, so no file appears at its target.
    EXPECT_FALSE(dir.exists("nowhere"));
}

TEST(DateFileName, AVideoAndItsSoundShareTheFirstNameFreeInBoth) {
    ScratchDir dir;
    const std::string date = "2007-05-14,13-45-09";
    dir.write("Video/" + date + ".boa", "old video");
    dir.write("Audio/" + date + " (2).wav", "old sound");
    // The video place already has the bare name and the audio place has (2). The first number free
    // in both places is (3).
    const auto files = CreateDateFiles(date, {{dir / "Video/", ".boa"}, {dir / "Audio/", ".wav"}});
    EXPECT_EQ(files.name, date + " (3)");
    ASSERT_EQ(files.files.size(), 2u);
    EXPECT_EQ(files.files[0].path(), dir / ("Video/" + date + " (3).boa"));
    EXPECT_EQ(files.files[1].path(), dir / ("Audio/" + date + " (3).wav"));
    EXPECT_EQ(dir.read("Audio/" + date + " (2).wav"), "old sound");
}

TEST(DateFileName, AFailedCreationLeavesNoFileBehind) {
    ScratchDir dir;
    const std::string date = "2007-05-14,13-45-09";
    std::filesystem::create_directory(dir / "Video");
    // Missing does not exist, so creating the sound file fails after the video file was already
    // made.
    EXPECT_THROW(CreateDateFiles(date, {{dir / "Video/", ".boa"}, {dir / "Missing/", ".wav"}}),
                 Error);
    EXPECT_FALSE(dir.exists("Video/" + date + ".boa"));
}

} // namespace
