/*
 * Tests TRPSImage, which stores a picture as 12-byte records of three little-endian 32-bit values.
 * A header record holds width, height and the first colour; one record follows for each
 * raster-order point where the colour changes; a trailer repeats the size with the last colour.
 * File colours put red in the low byte, the reverse of Bitmap's 0xRRGGBB. The helpers write
 * records by hand, encode the format the plain way as a reference, and round-trip through a
 * MemoryStream. The tests cover limits, damaged data, the stream position, progress callbacks and
 * resizing.
 */
#include "core/formats/TRPSImage.h"

#include "core/formats/ERPSError.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>
#include <random>
#include <tuple>

using namespace tvx;

namespace {

constexpr std::uint32_t Red = 0x0000FF; // RPS colours: red in the low byte
constexpr std::uint32_t Blue = 0xFF0000;

// x and y are signed, so records with negative coordinates can be built for the loader.
struct Rec {
    std::int32_t x, y;
    std::uint32_t colour;
};

// Writes each record as x, y, colour, every value 32 bits least significant byte first.
std::vector<std::uint8_t> records(const std::vector<Rec>& list) {
    std::vector<std::uint8_t> bytes;
    for (const auto& r : list)
        for (std::uint32_t v : {std::uint32_t(r.x), std::uint32_t(r.y), r.colour})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(std::uint8_t(v >> (8 * i)));
    return bytes;
}

// The format written the plain way, pixel by pixel, to hold the optimised writer against.
std::vector<std::uint8_t> referenceEncode(const Bitmap& picture) {
    // Swaps the red and blue bytes to turn Bitmap's 0xRRGGBB into the file's order.
    auto rps = [&](int x, int y) {
        const std::uint32_t rgb = picture.rgb(x, y);
        return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    };
    const int w = picture.width(), h = picture.height();
    // An empty picture has no pixel to take a colour from, so its header colour is 0.
    std::uint32_t c = picture.isEmpty() ? 0 : rps(0, 0);
    std::vector<Rec> list{{w, h, c}};
    // A record is added at each pixel whose colour differs from the one in force, and the walk
    // carries on across row ends.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rps(x, y) != c) {
                c = rps(x, y);
                list.push_back({x, y, c});
            }
    // The trailer repeats the size with the last colour in force.
    list.push_back({w, h, c});
    return records(list);
}

std::vector<std::uint8_t> save(const Bitmap& picture) {
    TRPSImage image;
    image.Assign(picture);
    MemoryStream stream;
    image.SaveToStream(stream);
    return stream.bytes();
}

Bitmap load(const std::vector<std::uint8_t>& bytes) {
    MemoryStream stream(bytes);
    TRPSImage image;
    image.LoadFromStream(stream);
    return image.Bitmap();
}

// Returns the ERPSError text, or an empty string on success. maxPixels 0 keeps the default limit.
std::string loadError(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels = 0) {
    MemoryStream stream(bytes);
    TRPSImage image;
    if (maxPixels) image.SetMaxPixels(maxPixels);
    try {
        image.LoadFromStream(stream);
    } catch (const ERPSError& e) {
        return e.what();
    }
    return "";
}

// The row count gives the height and the first row's length the width, so every row must be at
// least that long.
Bitmap rows(const std::vector<std::vector<std::uint32_t>>& rgbRows) {
    Bitmap b(int(rgbRows.at(0).size()), int(rgbRows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setRgb(x, y, rgbRows[std::size_t(y)][std::size_t(x)]);
    return b;
}

} // namespace

// Row 0 stays red, so the first change is blue at (0, 1) and the next is red again at (1, 1). With
// header and trailer that is four 12-byte records, 48 bytes.
TEST(TRPSImage, TwoByTwoExampleIsFourRecords) {
    // red red / blue red, with Bitmap colours as 0xRRGGBB
    const Bitmap picture = rows({{0xFF0000, 0xFF0000}, {0x0000FF, 0xFF0000}});
    const auto bytes = save(picture);
    EXPECT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes, records({{2, 2, Red}, {0, 1, Blue}, {1, 1, Red}, {2, 2, Red}}));
    EXPECT_EQ(load(bytes), picture);
}

// 0x123456 in Bitmap order is 0x563412 in the file. With no change points only the header and
// trailer remain.
TEST(TRPSImage, OneColourPictureIsHeaderAndTrailer) {
    Bitmap picture(100, 100);
    picture.fillRgb(0x123456);
    const auto bytes = save(picture);
    EXPECT_EQ(bytes, records({{100, 100, 0x563412}, {100, 100, 0x563412}}));
    EXPECT_EQ(load(bytes), picture);
}

TEST(TRPSImage, SavesLikeThePlainWalkAndLoadsBack) {
    std::mt19937 rng(11);
    // Includes zero widths and heights, single rows and columns, and sizes such as 129 x 31 and 2
    // x 600.
    const std::vector<std::pair<int, int>> sizes{{0, 0},  {0, 5}, {5, 0},  {1, 1},    {1, 40},
                                                 {40, 1}, {3, 3}, {17, 9}, {129, 31}, {2, 600}};
    for (const auto& [w, h] : sizes) {
        // Kind 2 changes colour every 7 pixels in raster order, so its runs cross row ends
        // whenever the width is not a multiple of 7.
        for (int kind = 0; kind < 3; ++kind) {
            Bitmap picture(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // noise; two colours (changes at every few pixels); runs crossing row ends
                    const std::uint32_t rgb = kind == 0   ? rng() & 0xFFFFFF
                                              : kind == 1 ? (rng() % 4 ? 0x808080 : 0x808081)
                                                          : ((y * w + x) / 7 % 3) * 0x010101;
                    picture.setRgb(x, y, rgb);
                }
            SCOPED_TRACE(testing::Message() << w << "x" << h << " kind " << kind);
            const auto bytes = save(picture);
            EXPECT_EQ(bytes, referenceEncode(picture));
            EXPECT_EQ(load(bytes), picture);
        }
    }
}

TEST(TRPSImage, ChangeCountIsTheChangePoints) {
    const Bitmap picture = rows({{0xFF0000, 0xFF0000}, {0x0000FF, 0xFF0000}});
    TRPSImage image;
    image.Assign(picture);
    MemoryStream stream;
    image.SaveToStream(stream);
    // ChangeCount counts only change records, never the header or trailer. It is 2 here, both
    // after saving and after loading.
    EXPECT_EQ(image.ChangeCount(), 2u);
    stream.setPosition(0);
    TRPSImage loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.ChangeCount(), 2u);
}

// Every failure gives the same text, whether the data is truncated, the size negative or the
// picture too large.
TEST(TRPSImage, DamagedFilesFailWithTheFormatsText) {
    const std::string invalid = "Can not read data or data is invalid.";
    auto header = records({{2, 2, Red}});
    auto partial = records({{2, 2, Red}});
    partial.resize(partial.size() + 11, 0);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than a record", std::vector<std::uint8_t>(11, 0)},
        {"header alone", header},
        {"header and part of a record", partial},
        {"trailer missing", records({{2, 2, Red}, {0, 1, Blue}, {1, 1, Red}})},
        {"negative width", records({{-1, 2, Red}, {-1, 2, Red}})},
        {"negative height", records({{2, -2, Red}, {2, -2, Red}})},
        {"more pixels than allowed", records({{65536, 65536, Red}, {65536, 65536, Red}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadError(c.bytes), invalid) << c.name;
    // The limit is the pixel count, checked before anything is allocated.
    EXPECT_EQ(loadError(records({{100, 100, Red}, {100, 100, Red}}), 9999), invalid);
    EXPECT_EQ(loadError(records({{100, 100, Red}, {100, 100, Red}}), 10000), "");
}

TEST(TRPSImage, SaveRefusesWhatLoadRefuses) {
    // One limit for both directions: a picture that could not be loaded again is not written.
    for (const std::uint64_t maxPixels : {99u, 100u}) {
        SCOPED_TRACE(maxPixels);
        TRPSImage image;
        image.SetMaxPixels(maxPixels);
        image.Assign(Bitmap(10, 10));
        MemoryStream stream;
        std::string error;
        try {
            image.SaveToStream(stream);
        } catch (const ERPSError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, maxPixels < 100 ? "Picture too large" : "");
        EXPECT_EQ(stream.bytes().empty(), maxPixels < 100);
        EXPECT_EQ(loadError(records({{10, 10, Red}, {10, 10, Red}}), maxPixels),
                  maxPixels < 100 ? "Can not read data or data is invalid." : "");
    }
}

// The loader holds one pending record and reads the next only when its raster walk reaches the
// pending point. A point outside, behind the walk or repeated is never reached, so the current
// colour runs to the end and no further record, trailer included, is needed.
TEST(TRPSImage, ChangePointsTheWalkNeverMeetsAreNotApplied) {
    const std::uint32_t green = 0x00FF00;
    const struct {
        const char* name;
        std::vector<Rec> list;
        std::vector<std::uint32_t> want; // 3 x 2 picture as RPS colours, raster order
    } cases[] = {
        {"outside to the right; the records after it are never read",
         {{3, 2, Red}, {3, 0, Blue}},
         {Red, Red, Red, Red, Red, Red}},
        {"below the picture",
         {{3, 2, Red}, {0, 2, Blue}, {3, 2, Blue}},
         {Red, Red, Red, Red, Red, Red}},
        {"negative coordinates", {{3, 2, Red}, {-1, 0, Blue}}, {Red, Red, Red, Red, Red, Red}},
        {"out of order: the later point is behind the walk",
         {{3, 2, Red}, {2, 0, Blue}, {1, 0, green}},
         {Red, Red, Blue, Blue, Blue, Blue}},
        {"the same point twice",
         {{3, 2, Red}, {1, 1, Blue}, {1, 1, green}},
         {Red, Red, Red, Red, Blue, Blue}},
        {"a change point at (0, 0) wins over the header",
         {{3, 2, Red}, {0, 0, Blue}, {3, 2, Blue}},
         {Blue, Blue, Blue, Blue, Blue, Blue}},
        {"colour bits above 23 are ignored",
         {{3, 2, Red | 0xAB000000u}, {3, 2, Red}},
         {Red, Red, Red, Red, Red, Red}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap picture;
        ASSERT_NO_THROW(picture = load(records(c.list)));
        ASSERT_EQ(picture.width(), 3);
        ASSERT_EQ(picture.height(), 2);
        for (int i = 0; i < 6; ++i) {
            const std::uint32_t rgb = picture.rgb(i % 3, i / 3);
            // Converts the pixel back to the file's colour order to compare it with want.
            EXPECT_EQ((rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16, c.want[std::size_t(i)])
                << "pixel " << i;
        }
    }
}

// Loading reads one record past the last change, the trailer, and stops there. The extra record
// and byte stay unread, leaving the position at 48.
TEST(TRPSImage, StreamIsLeftJustPastTheTrailer) {
    auto bytes = records({{2, 2, Red}, {0, 1, Blue}, {1, 1, Red}, {2, 2, Red}});
    const auto more = records({{7, 7, Blue}});
    bytes.insert(bytes.end(), more.begin(), more.end());
    bytes.push_back(0x55);
    MemoryStream stream(bytes);
    TRPSImage image;
    image.LoadFromStream(stream);
    EXPECT_EQ(stream.position(), 48);
    EXPECT_EQ(image.Width(), 2);
}

// The trailer is needed only after the change at (1, 1), so the header's size and the three pixels
// before that stay as loaded when the read fails.
TEST(TRPSImage, FailedLoadKeepsTheSizeAndThePixelsFilledSoFar) {
    MemoryStream stream(records({{2, 2, Red}, {0, 1, Blue}, {1, 1, Red}}));
    TRPSImage image;
    EXPECT_THROW(image.LoadFromStream(stream), ERPSError);
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Bitmap().rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(image.Bitmap().rgb(1, 0), 0xFF0000u);
    EXPECT_EQ(image.Bitmap().rgb(0, 1), 0x0000FFu);
}

// /dev/full opens but fails every write, and saving reports that as the write error. A read-only
// memory stream must also make saving throw.
TEST(TRPSImage, SaveToAFullDiskFailsWithTheWriteText) {
    FileStream full("/dev/full", FileStream::Mode::OpenReadWrite);
    TRPSImage image;
    image.Assign(Bitmap(4, 4));
    try {
        image.SaveToStream(full);
        FAIL() << "the save succeeded";
    } catch (const ERPSError& e) {
        EXPECT_STREQ(e.what(), "Can not write data.");
    }
    std::vector<std::uint8_t> bytes(24);
    ConstMemoryStream readOnly(bytes.data(), bytes.size());
    EXPECT_THROW(image.SaveToStream(readOnly), ERPSError);
}

// The callback records each report and checks that the area always starts at (0, 0). Only the
// Ending report asks for a redraw.
TEST(TRPSImage, ProgressReportsStagesPercentsAndTexts) {
    using Step = std::tuple<TProgressStage, int, bool, std::string>;
    auto record = [](TRPSImage& image, std::vector<Step>& steps) {
        image.OnProgress = [&steps](const GraphicProgress& p) {
            steps.emplace_back(p.stage, p.percent, p.redraw, std::string(p.message));
            EXPECT_EQ(p.left, 0);
            EXPECT_EQ(p.top, 0);
        };
    };
    const auto S = TProgressStage::Starting, R = TProgressStage::Running,
               E = TProgressStage::Ending;
    // Saving reports once per row, with percent equal to row index * 100 / (height - 1) rounded to
    // the nearest. Height 4 gives 0, 33, 67, 100; height 0 sends no row reports.
    const struct {
        int height;
        std::vector<Step> want;
    } saves[] = {
        {3,
         {{S, 0, false, "Starting"},
          {R, 0, false, "Saving"},
          {R, 50, false, "Saving"},
          {R, 100, false, "Saving"},
          {E, 100, true, "Ending"}}},
        {4,
         {{S, 0, false, "Starting"},
          {R, 0, false, "Saving"},
          {R, 33, false, "Saving"},
          {R, 67, false, "Saving"},
          {R, 100, false, "Saving"},
          {E, 100, true, "Ending"}}},
        // one row high: the row percentage has nothing to divide by and reports done
        {1, {{S, 0, false, "Starting"}, {R, 100, false, "Saving"}, {E, 100, true, "Ending"}}},
        {0, {{S, 0, false, "Starting"}, {E, 100, true, "Ending"}}},
    };
    for (const auto& c : saves) {
        TRPSImage image;
        image.Assign(Bitmap(5, c.height));
        std::vector<Step> steps;
        record(image, steps);
        MemoryStream stream;
        image.SaveToStream(stream);
        EXPECT_EQ(steps, c.want) << "height " << c.height;
    }

    // Loading reports the share of the data used after each row: the 2 x 2 example has used 24
    // of its 48 bytes after row 0 and all of them after row 1.
    TRPSImage image;
    std::vector<Step> steps;
    record(image, steps);
    int changes = 0;
    // OnChange fires once for the whole load, not once per row.
    image.OnChange = [&changes] { ++changes; };
    MemoryStream stream(records({{2, 2, Red}, {0, 1, Blue}, {1, 1, Red}, {2, 2, Red}}));
    image.LoadFromStream(stream);
    EXPECT_EQ(steps, (std::vector<Step>{{S, 0, false, "Starting"},
                                        {R, 50, false, "Loading"},
                                        {R, 100, false, "Loading"},
                                        {E, 100, true, "Ending"}}));
    EXPECT_EQ(changes, 1);
}

// Widening to 3 and cutting the height to 1 keeps the overlapping pixels in place and fills the
// new column with white. A height of 0 makes the image empty.
TEST(TRPSImage, ResizingKeepsTheSharedPixels) {
    TRPSImage image;
    image.Assign(rows({{0x010203, 0x040506}, {0x070809, 0x0A0B0C}}));
    image.SetWidth(3);
    image.SetHeight(1);
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 1);
    EXPECT_EQ(image.Bitmap().rgb(0, 0), 0x010203u);
    EXPECT_EQ(image.Bitmap().rgb(1, 0), 0x040506u);
    EXPECT_EQ(image.Bitmap().rgb(2, 0), 0xFFFFFFu);
    EXPECT_FALSE(image.Empty());
    image.SetHeight(0);
    EXPECT_TRUE(image.Empty());
}
