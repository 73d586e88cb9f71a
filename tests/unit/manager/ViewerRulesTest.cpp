// The viewer's and the properties window's rules that need no window: sizes, places, the meter.

#include "manager/CentredPlacement.h"
#include "manager/FileSelection.h"
#include "manager/viewer/LevelMeter.h"
#include "manager/viewer/ViewerSize.h"

#include <gtest/gtest.h>

using namespace tvx::manager;

TEST(ViewerRules, WindowSizeForContent) {
    const struct {
        QSize content, screen;
        QSize size;
        bool outer;
    } cases[] = {
        {{400, 84}, {1024, 768}, {400, 84}, false},   {{3000, 2000}, {1024, 768}, {924, 668}, true},
        {{924, 668}, {1024, 768}, {924, 668}, false}, // exactly the room
        {{925, 100}, {1024, 768}, {924, 668}, true},  // too wide only
        {{100, 669}, {1024, 768}, {924, 668}, true},  // too high only
        {{1, 1}, {1920, 1080}, {1, 1}, false},
    };
    for (const auto& c : cases) {
        const ViewerSize fitted = ViewerSizeFor(c.content, c.screen);
        EXPECT_EQ(fitted.size, c.size) << c.content.width() << "x" << c.content.height();
        EXPECT_EQ(fitted.outer, c.outer) << c.content.width() << "x" << c.content.height();
    }
}

TEST(ViewerRules, CentredOnTheOwner) {
    const struct {
        QRect owner;
        QSize own;
        QPoint place;
    } cases[] = {
        {{222, 153, 671, 495}, {150, 300}, {482, 250}},   // 222 + 521 div 2, 153 + 195 div 2
        {{0, 0, 300, 250}, {400, 84}, {-50, 83}},         //
        {{10, 10, 300, 250}, {305, 253}, {8, 9}},         // -5 div 2 = -2, -3 div 2 = -1
        {{-500, -20, 100, 100}, {100, 100}, {-500, -20}}, // owner off the screen's left
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredOn(c.owner, c.own), c.place) << c.own.width() << "x" << c.own.height();
}

TEST(ViewerRules, FileKindOfTheListShown) {
    EXPECT_EQ(FileKindOf(".bmp"), FileKind::Photo);
    EXPECT_EQ(FileKindOf(".boa"), FileKind::Video);
    EXPECT_EQ(FileKindOf(".wav"), FileKind::Sound);
    EXPECT_EQ(FileKindOf(".BMP"), std::nullopt);
    EXPECT_EQ(FileKindOf(""), std::nullopt);
    // The directory's final "/" is supplied where missing, never doubled.
    EXPECT_EQ((FileSelection{"/a/b/", FileKind::Photo, {"x.bmp"}}.path(0)), "/a/b/x.bmp");
    EXPECT_EQ((FileSelection{"/a/b", FileKind::Photo, {"x.bmp"}}.path(0)), "/a/b/x.bmp");
}

TEST(LevelMeter, ColourByPlaceAndLevel) {
    const struct {
        double position, fraction;
        QRgb colour;
    } cases[] = {
        {0.0, 0.5, qRgb(0, 255, 0)},    {0.7, 0.71, qRgb(0, 255, 0)},  {0.7, 0.7, qRgb(0, 128, 0)},
        {0.71, 1.0, qRgb(255, 255, 0)}, {0.9, 0.9, qRgb(128, 128, 0)}, {0.91, 1.0, qRgb(255, 0, 0)},
        {0.99, 0.5, qRgb(128, 0, 0)},   {0.1, 0.0, qRgb(0, 128, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelMeterColour(c.position, c.fraction), c.colour)
            << c.position << " at " << c.fraction;
}

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);

bool isLit(QRgb colour) {
    return colour == qRgb(0, 255, 0) || colour == qRgb(255, 255, 0) || colour == qRgb(255, 0, 0);
}

// The lines of a vertical meter (rows) that are lit, read in its middle column.
std::vector<int> litRows(const QImage& meter) {
    std::vector<int> rows;
    for (int y = 0; y < meter.height(); ++y)
        if (isLit(meter.pixel(meter.width() / 2, y))) rows.push_back(y);
    return rows;
}

} // namespace

TEST(LevelMeter, VerticalMeterFillsFromTheBottom) {
    // The viewer's sound window: 150 x 300, lines 0 .. 298 (n = 299).
    const QImage full = DrawLevelMeter({150, 300}, 1.0);
    const QImage none = DrawLevelMeter({150, 300}, 0.0);
    const QImage half = DrawLevelMeter({150, 300}, 0.5);
    int segments = 0;
    for (int y = 0; y < 300; ++y) {
        const bool line = y < 299 && y % 3 != 0;
        segments += line;
        EXPECT_EQ(isLit(full.pixel(75, y)), line) << "row " << y;
        EXPECT_EQ(none.pixel(75, y) == Black, !line) << "row " << y;
        EXPECT_FALSE(isLit(none.pixel(75, y))) << "row " << y;
        // Drawn across from the second pixel to the one before the last.
        EXPECT_EQ(full.pixel(0, y), Black);
        EXPECT_EQ(full.pixel(149, y), Black);
        EXPECT_EQ(full.pixel(1, y), full.pixel(148, y));
    }
    EXPECT_EQ(int(litRows(full).size()), segments);
    // Half the level lights the lower half: r = 1 - y / 299 < 0.5 from row 150 down.
    const std::vector<int> lit = litRows(half);
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.front(), 151); // 150 is a gap
    EXPECT_EQ(lit.back(), 298);
    // The top is red, the middle yellow, the bottom green.
    EXPECT_EQ(full.pixel(75, 1), qRgb(255, 0, 0));
    EXPECT_EQ(full.pixel(75, 50), qRgb(255, 255, 0));
    EXPECT_EQ(full.pixel(75, 200), qRgb(0, 255, 0));
    EXPECT_EQ(none.pixel(75, 1), qRgb(128, 0, 0));
}

TEST(LevelMeter, HorizontalMeterFillsFromTheLeft) {
    const QImage meter = DrawLevelMeter({301, 20}, 0.5); // n = 300
    for (int x = 0; x < 301; ++x) {
        const QRgb top = meter.pixel(x, 0), inside = meter.pixel(x, 10),
                   bottom = meter.pixel(x, 19);
        EXPECT_EQ(top, Black);
        EXPECT_EQ(bottom, Black);
        EXPECT_EQ(meter.pixel(x, 1), inside);
        EXPECT_EQ(meter.pixel(x, 18), inside);
        if (x == 300 || x % 3 == 0)
            EXPECT_EQ(inside, Black) << x;
        else
            EXPECT_EQ(isLit(inside), x < 150) << x;
    }
}

TEST(LevelMeter, TinyPicturesStayBlack) {
    for (const QSize size : {QSize(1, 1), QSize(2, 1), QSize(0, 300), QSize(300, 0), QSize(0, 0)}) {
        const QImage meter = DrawLevelMeter(size, 1.0);
        EXPECT_EQ(meter.size(), size.isEmpty() ? meter.size() : size);
        for (int y = 0; y < meter.height(); ++y)
            for (int x = 0; x < meter.width(); ++x)
                EXPECT_EQ(meter.pixel(x, y), Black);
    }
}
