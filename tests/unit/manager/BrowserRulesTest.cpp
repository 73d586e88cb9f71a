// The browser's rules without a window: which names show, their order, headings and captions,
// where the tiles go, and the change check on a real directory.

#include "manager/BrowserModel.h"
#include "manager/DateName.h"
#include "manager/TileLayout.h"

#include "../../support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tvx::manager {
namespace {

TEST(DateName, WhichNamesShow) {
    struct Case {
        const char* name;
        bool shown;
    };
    const Case cases[] = {
        {"2007-03-05,14-07-55.bmp", true},
        {"2007-03-05,14-07-55 (2).bmp", true}, // a second capture of the same second
        {"2007-03-05 14.07.55.bmp", true},     // the separators are not looked at
        {"notes.bmp", false},
        {"2007-00-05,10-00-00.bmp", false}, // month 0
        {"2007-03-00,10-00-00.bmp", false}, // day 0
        {"0000-03-05,10-00-00.bmp", false}, // year 0
        {"2007-13-05,10-00-00.bmp", false}, // no month of that name
        {"2007-03-05,1x-00-00.bmp", false}, // a time the sort cannot read
        {"2007-03-05,10-00", false},        // too short for a time
        {"2007-+3-05,10-00-00.bmp", false}, // only digits count
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDateName(c.name), c.shown) << c.name;
}

TEST(DateName, HeadingsAndCaptions) {
    struct Case {
        const char* name;
        const char* heading;
        const char* caption;
    };
    const Case cases[] = {
        {"2007-03-05,14-07-55.bmp", "March 05 2007", "14:07:55"},
        {"2026-12-31,00-00-01.wav", "December 31 2026", "00:00:01"},
        {"1999-01-09,23-59-59 (3).boa", "January 09 1999", "23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayHeading(c.name), c.heading) << c.name;
        EXPECT_EQ(TimeCaption(c.name), c.caption) << c.name;
    }
}

std::vector<DirectoryEntry> files(std::initializer_list<const char*> names) {
    std::vector<DirectoryEntry> entries;
    for (const char* name : names)
        entries.push_back({name, false});
    return entries;
}

TEST(BrowserListing, ShowsDateNamesOfTheKindNewestFirst) {
    auto entries = files({"2007-03-05,09-00-00.bmp", "2007-03-05,14-07-55.bmp",
                          "2007-03-04,23-59-59.bmp", "notes.bmp", "2007-00-05,10-00-00.bmp",
                          "2008-01-01,00-00-00.boa", "2007-03-06,10-00-00.BMP", ".hidden.bmp"});
    entries.push_back({"2009-01-01,00-00-00.bmp", true}); // a directory never shows
    const DirectoryListing listing = BrowserModel::Listing(entries, ".bmp");
    EXPECT_EQ(listing.fileNames,
              (std::vector<std::string>{"2007-03-06,10-00-00.BMP", "2007-03-05,14-07-55.bmp",
                                        "2007-03-05,09-00-00.bmp", "2007-03-04,23-59-59.bmp"}));
    // The change check sees every ordinary file, whatever it is called, but no hidden one.
    EXPECT_EQ(listing.shellFiles,
              (std::vector<std::string>{"2007-00-05,10-00-00.bmp", "2007-03-04,23-59-59.bmp",
                                        "2007-03-05,09-00-00.bmp", "2007-03-05,14-07-55.bmp",
                                        "2007-03-06,10-00-00.BMP", "2008-01-01,00-00-00.boa",
                                        "notes.bmp"}));
}

TEST(BrowserListing, OrderComparesEveryPartOfTheMoment) {
    // Each pair differs in one part only, the newer one listed last.
    const DirectoryListing listing = BrowserModel::Listing(
        files({"2006-12-31,23-59-59.wav", "2007-01-01,00-00-00.wav", "2007-01-01,00-00-01.wav",
               "2007-01-01,00-01-00.wav", "2007-01-01,01-00-00.wav", "2007-01-02,00-00-00.wav",
               "2007-02-01,00-00-00.wav"}),
        ".wav");
    EXPECT_EQ(listing.fileNames,
              (std::vector<std::string>{"2007-02-01,00-00-00.wav", "2007-01-02,00-00-00.wav",
                                        "2007-01-01,01-00-00.wav", "2007-01-01,00-01-00.wav",
                                        "2007-01-01,00-00-01.wav", "2007-01-01,00-00-00.wav",
                                        "2006-12-31,23-59-59.wav"}));
    // Names of one moment do not depend on the order the directory gave them in.
    const auto one = BrowserModel::Listing(
        files({"2007-01-01,00-00-00 (2).wav", "2007-01-01,00-00-00.wav"}), ".wav");
    const auto other = BrowserModel::Listing(
        files({"2007-01-01,00-00-00.wav", "2007-01-01,00-00-00 (2).wav"}), ".wav");
    EXPECT_EQ(one, other);
}

TEST(TileLayout, ThreeFilesOfTwoDays) {
    const std::vector<std::string> names{"2007-03-05,14-07-55.bmp", "2007-03-05,09-00-00.bmp",
                                         "2007-03-04,23-59-59.bmp"};
    const TileLayout layout = TileLayout::LayOut(names, 655, 13, 13);
    ASSERT_EQ(layout.headings.size(), 2u);
    // With 13-pixel headings a day's first row starts 22 pixels below its heading's top.
    EXPECT_EQ(layout.headings[0].top, 8);
    EXPECT_EQ(layout.headings[0].ruleTop, 22);
    EXPECT_EQ(layout.headings[0].firstTile, 0);
    EXPECT_EQ(layout.tiles[0].left, 8);
    EXPECT_EQ(layout.tiles[0].top, 30);
    EXPECT_EQ(layout.tiles[1].left, 124);
    EXPECT_EQ(layout.tiles[1].top, 30);
    // The next day starts a new row 137 pixels lower.
    EXPECT_EQ(layout.headings[1].top, 30 + 137);
    EXPECT_EQ(layout.headings[1].firstTile, 2);
    EXPECT_EQ(layout.tiles[2].left, 8);
    EXPECT_EQ(layout.tiles[2].top, 30 + 137 + 22);
    EXPECT_EQ(layout.contentHeight, layout.tiles[2].top + 108 + 13 + 8);
}

TEST(TileLayout, TilesARowHoldsByWidth) {
    struct Case {
        int clientWidth;
        int perRow;
    };
    // The largest n with 8 + 116 (n - 1) + 108 <= width - 16, and at least one.
    const Case cases[] = {{500, 4}, {600, 5}, {248, 2}, {247, 1}, {100, 1}, {0, 1}, {-30, 1}};
    std::vector<std::string> names(12, "2007-03-05,14-07-55.bmp");
    for (const Case& c : cases) {
        const TileLayout layout = TileLayout::LayOut(names, c.clientWidth, 13, 13);
        ASSERT_EQ(layout.headings.size(), 1u);
        int firstRow = 0;
        while (firstRow < int(names.size()) && layout.tiles[firstRow].top == layout.tiles[0].top)
            ++firstRow;
        EXPECT_EQ(firstRow, c.perRow) << "width " << c.clientWidth;
        EXPECT_EQ(layout.tiles[c.perRow % 12].left, 8) << "width " << c.clientWidth;
        EXPECT_EQ(layout.tiles[c.perRow % 12].top - layout.tiles[0].top, c.perRow == 12 ? 0 : 137);
    }
}

TEST(TileLayout, ADayAfterAFullRowStartsRightUnderIt) {
    // Four tiles fill a row at width 500; the next day's heading then takes the wrapped row's
    // place instead of leaving a blank row.
    std::vector<std::string> names(4, "2007-03-05,14-07-55.bmp");
    names.push_back("2007-03-04,10-00-00.bmp");
    const TileLayout layout = TileLayout::LayOut(names, 500, 13, 13);
    ASSERT_EQ(layout.headings.size(), 2u);
    EXPECT_EQ(layout.headings[1].top, layout.tiles[0].top + 137);
    EXPECT_EQ(layout.tiles[4].top, layout.headings[1].top + 22);
}

TEST(TileLayout, BandCoversATileByTheFourPointsInsideItsCorners) {
    const TileLayout layout = TileLayout::LayOut({"2007-03-05,14-07-55.bmp"}, 655, 13, 13);
    const int left = layout.tiles[0].left; // 8
    const int top = layout.tiles[0].top;   // 30
    struct Case {
        int l, t, w, h;
        bool covered;
    };
    const Case cases[] = {
        {left, top, 100, 100, true},            // the whole tile
        {left + 20, top + 20, 60, 60, false},   // only its middle
        {left + 9, top + 9, 2, 2, true},        // just around (left + 10, top + 10)
        {left + 10, top + 10, 2, 2, false},     // the point on the band's edge is not inside
        {left + 89, top + 89, 2, 2, true},      // around the bottom right point
        {left + 85, top - 50, 10, 200, true},   // a thin vertical band over the right points
        {left - 100, top + 95, 400, 20, false}, // under the lower points
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.coveredBy(c.l, c.t, c.w, c.h).at(0), c.covered)
            << c.l << "," << c.t << " " << c.w << "x" << c.h;
}

TEST(BrowserModel, ChangeCheckOnARealDirectory) {
    testing::ScratchDir dir;
    const std::string path = dir.path();
    const auto touch = [&](const std::string& name) { std::ofstream(path + name) << "x"; };
    touch("2007-03-05,14-07-55.bmp");
    BrowserModel model;
    model.setDirectory(path, ".bmp");
    model.reload();
    EXPECT_EQ(model.FileNames(), std::vector<std::string>{"2007-03-05,14-07-55.bmp"});
    EXPECT_FALSE(model.changedOnDisk());

    // New contents are no change; a file of another kind or name is.
    touch("2007-03-05,14-07-55.bmp");
    EXPECT_FALSE(model.changedOnDisk());
    touch("notes.txt");
    EXPECT_TRUE(model.changedOnDisk());
    model.reload();
    EXPECT_FALSE(model.changedOnDisk());
    std::filesystem::rename(path + "notes.txt", path + "notes2.txt");
    EXPECT_TRUE(model.changedOnDisk());
    model.reload();
    // Hidden files and directories are no change.
    touch(".partial");
    std::filesystem::create_directory(path + "sub");
    EXPECT_FALSE(model.changedOnDisk());
    std::filesystem::remove(path + "2007-03-05,14-07-55.bmp");
    EXPECT_TRUE(model.changedOnDisk());
    model.reload();
    EXPECT_TRUE(model.FileNames().empty());

    // A directory that is gone lists nothing.
    model.setDirectory(path + "missing/", ".bmp");
    model.reload();
    EXPECT_TRUE(model.FileNames().empty());
    EXPECT_FALSE(model.changedOnDisk());
}

} // namespace
} // namespace tvx::manager
