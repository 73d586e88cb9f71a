#include "core/image/DrawCursor.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

constexpr std::uint32_t Clear = 0x00000000;
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t White = 0xFFFFFFFF;

CursorImage cursorOf(int width, int height, Point hotSpot, std::vector<std::uint32_t> argb) {
    CursorImage cursor;
    cursor.width = width;
    cursor.height = height;
    cursor.hotSpot = hotSpot;
    cursor.argb = std::move(argb);
    return cursor;
}

Bitmap grey(int width, int height) {
    Bitmap picture(width, height);
    picture.fillRgb(0x808080);
    return picture;
}

TEST(DrawCursor, PutsTheHotSpotOnThePoint) {
    // 3 x 2 cursor, hot spot at its right end of the bottom row.
    const CursorImage cursor = cursorOf(3, 2, {2, 1}, {Black, Clear, White, White, Clear, Black});
    Bitmap picture = grey(10, 10);
    DrawCursor(picture, {5, 5}, cursor, CursorForm::Normal);
    // Top-left lands at (3, 4).
    EXPECT_EQ(picture.rgb(3, 4), 0x000000u);
    EXPECT_EQ(picture.rgb(4, 4), 0x808080u);
    EXPECT_EQ(picture.rgb(5, 4), 0xFFFFFFu);
    EXPECT_EQ(picture.rgb(3, 5), 0xFFFFFFu);
    EXPECT_EQ(picture.rgb(4, 5), 0x808080u);
    EXPECT_EQ(picture.rgb(5, 5), 0x000000u);
    // Nothing else changed.
    Bitmap expected = grey(10, 10);
    for (const Point p : {Point{3, 4}, Point{5, 4}, Point{3, 5}, Point{5, 5}})
        expected.setRgb(p.X, p.Y, picture.rgb(p.X, p.Y));
    EXPECT_EQ(picture, expected);
}

TEST(DrawCursor, BlendsPremultipliedColours) {
    struct Case {
        std::uint32_t cursor;
        std::uint32_t background;
        std::uint32_t expected;
    } cases[] = {
        {0x80400000, 0x000000, 0x400000}, // half-transparent dark red over black
        {0x80000000, 0xC8C8C8, 0x646464}, // half-transparent black: 200 x 127 / 255 = 99.6 -> 100
        {0xFF123456, 0xABCDEF, 0x123456}, // opaque replaces
        {0x00000000, 0xABCDEF, 0xABCDEF}, // clear leaves
        {0x40FFFFFF, 0xFFFFFF, 0xFFFFFF}, // colour above alpha (not premultiplied): clamped
    };
    for (const auto& c : cases) {
        Bitmap picture(1, 1);
        picture.fillRgb(c.background);
        DrawCursor(picture, {0, 0}, cursorOf(1, 1, {0, 0}, {c.cursor}), CursorForm::Normal);
        EXPECT_EQ(picture.rgb(0, 0), c.expected)
            << std::hex << c.cursor << " over " << c.background;
    }
}

TEST(DrawCursor, InvertsOverLimeAndLeavesFuchsiaOut) {
    struct Case {
        std::uint32_t cursor;
        std::uint32_t expected; // on a grey picture
    } cases[] = {
        {Black, 0xFFFFFF},      {White, 0x000000}, {0xFF102030, 0xEFDFCF},
        {Clear, 0x808080},      // lime inverted is fuchsia, the transparent colour
        {0xFF00FF00, 0x808080}, // an opaque lime pixel vanishes the same way
        {0x80000000, 0xFF80FF}, // half-black over lime is 0x007F00; inverted 0xFF80FF
    };
    for (const auto& c : cases) {
        Bitmap picture = grey(1, 1);
        DrawCursor(picture, {0, 0}, cursorOf(1, 1, {0, 0}, {c.cursor}), CursorForm::Inverted);
        EXPECT_EQ(picture.rgb(0, 0), c.expected) << std::hex << c.cursor;
    }
}

TEST(DrawCursor, CutsOffWhatFallsOutsideThePicture) {
    std::vector<std::uint32_t> pixels(4 * 4, Black);
    const CursorImage cursor = cursorOf(4, 4, {1, 1}, pixels);
    struct Case {
        Point at;
        int blackPixels;
    } cases[] = {
        {{0, 0}, 9}, // top-left at (-1, -1): its left column and top row are off
        {{5, 5}, 9}, // top-left at (4, 4): 3 x 3 of it on a 7 x 7 picture
        {{7, 7}, 1}, // the hot spot just outside, the top-left pixel on (6, 6)
        {{8, 8}, 0},
        {{-3, 2}, 0},
        {{2, -3}, 0},
        {{100000, 100000}, 0},
        {{-2147483647, 2147483647}, 0},
    };
    for (const auto& c : cases) {
        Bitmap picture = grey(7, 7);
        for (const auto form : {CursorForm::Normal, CursorForm::Inverted}) {
            Bitmap drawn = picture;
            DrawCursor(drawn, c.at, cursor, form);
            int changed = 0;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x)
                    changed += drawn.rgb(x, y) != 0x808080;
            EXPECT_EQ(changed, c.blackPixels) << c.at.X << "," << c.at.Y;
        }
    }
}

TEST(DrawCursor, DrawsNothingForAnEmptyOrShortCursor) {
    const Bitmap picture = grey(5, 5);
    Bitmap drawn = picture;
    DrawCursor(drawn, {2, 2}, CursorImage{}, CursorForm::Normal);
    DrawCursor(drawn, {2, 2}, cursorOf(2, 2, {0, 0}, {Black, Black, Black}), CursorForm::Normal);
    EXPECT_EQ(drawn, picture);
}

// A program hides the pointer by giving it a blank image. Such an image is fully transparent but
// may keep colour bits behind alpha 0, which blending would clamp to visible pixels.
TEST(DrawCursor, DrawsNothingForAHiddenCursor) {
    const std::vector<std::vector<std::uint32_t>> blanks = {
        {Clear, Clear, Clear, Clear},
        {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF},
        {Clear, 0x00FF0000, 0x00000001, Clear},
    };
    const Bitmap picture = grey(5, 5);
    for (const CursorForm form : {CursorForm::Normal, CursorForm::Inverted}) {
        for (const auto& blank : blanks) {
            Bitmap drawn = picture;
            DrawCursor(drawn, {2, 2}, cursorOf(2, 2, {0, 0}, blank), form);
            EXPECT_EQ(drawn, picture) << "form " << int(form) << ", first pixel " << blank[1];
        }
    }
}

} // namespace
