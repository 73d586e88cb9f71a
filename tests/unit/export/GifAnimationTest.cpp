/*
 * Checks GifAnimation's frame encoding and the helpers it rests on: frame rectangles,
 * transparency, delays, looping, dithering and misuse errors, plus FindUsedPaletteIndex, the key
 * entry that QuantizeForGif reserves, ChangedRegion and RegionNotOfColour. Each animation is saved
 * with SaveToStream and decoded by ParseGif. composite then replays the decoded frames as a viewer
 * would, so the result can be compared pixel for pixel with the source bitmaps.
 */
#include "export/GifAnimation.h"
#include "export/GifQuantizer.h"

#include "GifFile.h"

#include "core/Error.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <set>

using namespace tvx;
using tvx::testing::GifFile;
using tvx::testing::ParseGif;

namespace {

// The same colour in both forms, one for the TColor parameters and one for Bitmap pixels. Red and
// blue are equal here, so the two forms agree whatever byte order TColor uses.
constexpr TColor Fuchsia = RGB(255, 0, 255);
constexpr std::uint32_t FuchsiaRgb = 0xFF00FF;

// A desktop-like picture of few colours (kept exactly by the quantizer, so that dithering has
// no error to spread and decoded frames can be compared pixel for pixel).
Bitmap desktop(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setRgb(x, y, (x / 4 + y / 3) % 3 == 0 ? 0x3366AA : (x + y) % 7 ? 0xF0F0F0 : 0x202020);
    return b;
}

// The rectangle is half-open: columns Left to Right-1 and rows Top to Bottom-1.
void paint(Bitmap& b, const Rect& r, std::uint32_t rgb) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            b.setRgb(x, y, rgb);
}

GifFile parse(const TGIFImage& gif) {
    MemoryStream out;
    gif.SaveToStream(out);
    return ParseGif(out.bytes());
}

// What a viewer shows after each frame: each frame drawn over the one before, transparent
// pixels left as they were.
std::vector<Bitmap> composite(const GifFile& gif) {
    std::vector<Bitmap> shown;
    Bitmap canvas(gif.width, gif.height, 0);
    for (const auto& f : gif.frames) {
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const int index = f.indices[std::size_t(y * f.width + x)];
                // transparentIndex is -1 when the frame has no transparency, and no index from 0
                // to 255 can match it, so every pixel is drawn.
                if (index != f.transparentIndex)
                    canvas.setRgb(f.left + x, f.top + y, f.palette[std::size_t(index)]);
            }
        // A copy of the canvas is kept after each frame, so shown[i] is the screen after frame i.
        shown.push_back(canvas);
    }
    return shown;
}

// AddGifFrame returns each frame's index. The first frame covers the whole picture, the second
// only the 4×4 painted area, and an identical third frame shrinks to one pixel at the origin. 100
// ms becomes a delay of 10 hundredths, and the single loop block comes before the first frame with
// a count of 0.
TEST(GifAnimation, LoopsForEverAndStoresOnlyTheChangedRectangle) {
    const Bitmap first = desktop(40, 30);
    Bitmap second = first;
    paint(second, {10, 5, 14, 9}, 0xCC2200); // a pointer moved in
    GifAnimation animation;
    animation.BeginGifAnimation();
    EXPECT_EQ(animation.AddGifFrame(first, 100), 0);
    EXPECT_EQ(animation.AddGifFrame(second, 100), 1);
    EXPECT_EQ(animation.AddGifFrame(second, 100), 2); // nothing changed
    const TGIFImage gif = animation.EndGifAnimation();
    EXPECT_EQ(gif.FrameCount(), 3);
    EXPECT_FALSE(animation.Active());

    const GifFile file = parse(gif);
    EXPECT_EQ(file.version, "GIF89a");
    EXPECT_EQ(file.loopExtensions, 1);
    EXPECT_EQ(file.loopCount, 0);
    EXPECT_EQ(file.loopBeforeFrame, 0);
    ASSERT_EQ(file.frames.size(), 3u);
    const Rect expected[] = {{0, 0, 40, 30}, {10, 5, 14, 9}, {0, 0, 1, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& f = file.frames[i];
        EXPECT_EQ(Rect({f.left, f.top, f.left + f.width, f.top + f.height}), expected[i]) << i;
        EXPECT_TRUE(f.localPalette) << "a palette of its own";
        EXPECT_TRUE(f.hasControl);
        EXPECT_EQ(f.delay, 10);
        EXPECT_EQ(f.disposal, 0) << "no disposal method";
    }
    // Every pixel of the changed rectangle changed: nothing in it is transparent. The frame
    // where nothing changed is one transparent pixel.
    EXPECT_EQ(file.frames[0].transparentIndex, -1);
    EXPECT_EQ(file.frames[1].transparentIndex, -1);
    EXPECT_EQ(file.frames[2].indices[0], file.frames[2].transparentIndex);
    const auto shown = composite(file);
    EXPECT_EQ(shown[0], first);
    EXPECT_EQ(shown[1], second);
    EXPECT_EQ(shown[2], second);
}

// The changes at (3,4) and (20,9) give the rectangle {3,4,21,10}, 18 × 6 pixels. Inside it they
// sit at local (0,0) and (17,5), and every other pixel must be transparent, whether one thread or
// three do the work.
TEST(GifAnimation, UnchangedPixelsOfAChangedRectangleAreStoredTransparent) {
    const Bitmap first = desktop(30, 20);
    Bitmap second = first;
    second.setRgb(3, 4, 0xAA0000); // two changes: the rectangle between them did not change
    second.setRgb(20, 9, 0x00AA00);
    for (int threads : {1, 3}) {
        GifAnimation animation;
        animation.setThreads(threads);
        animation.BeginGifAnimation();
        animation.AddGifFrame(first, 100);
        animation.AddGifFrame(second, 100);
        const GifFile file = parse(animation.EndGifAnimation());
        const auto& f = file.frames[1];
        EXPECT_EQ(Rect({f.left, f.top, f.left + f.width, f.top + f.height}), Rect({3, 4, 21, 10}));
        ASSERT_GE(f.transparentIndex, 0);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                EXPECT_EQ(f.indices[std::size_t(y * f.width + x)] == f.transparentIndex,
                          !((x == 0 && y == 0) || (x == 17 && y == 5)))
                    << x << "," << y;
        EXPECT_EQ(composite(file)[1], second) << threads << " threads";
    }
}

// The interval is cut to its low 16 bits and then divided by 10. For 70000, the low 16 bits are
// 4464, giving 446. -1 becomes 65535, giving 6553. 9 ms rounds down to 0.
TEST(GifAnimation, DelayIsTheIntervalAsUnsigned16BitsInHundredths) {
    const std::pair<std::int32_t, int> cases[] = {{100, 10},     {55, 5},      {9, 0},
                                                  {65535, 6553}, {70000, 446}, {-1, 6553}};
    for (const auto& [interval, delay] : cases)
        EXPECT_EQ(GifDelay(interval), delay) << interval;
    GifAnimation animation;
    animation.BeginGifAnimation();
    animation.AddGifFrame(desktop(4, 4), 55);
    EXPECT_EQ(parse(animation.EndGifAnimation()).frames[0].delay, 5);
}

TEST(GifAnimation, UnchangedPixelsAreTransparentAfterTheFirstFrame) {
    const Bitmap first = desktop(40, 30);
    Bitmap second = first;
    paint(second, {20, 10, 26, 13}, 0x11AA11);
    second.setRgb(22, 11, first.rgb(22, 11)); // a hole that did not change
    second.setRgb(30, 20, FuchsiaRgb); // a pixel that changed to the transparent colour itself

    // As the export builds it: the changed pixels on a picture of the transparent colour.
    Bitmap delta(40, 30);
    // Pixels that did not change keep the key colour. So do the hole at (22,11) and the pixel that
    // really changed to Fuchsia at (30,20).
    delta.fillRgb(FuchsiaRgb);
    paint(delta, {20, 10, 26, 13}, 0x11AA11);
    delta.setRgb(22, 11, FuchsiaRgb);
    delta.setRgb(30, 20, FuchsiaRgb);
    Bitmap still(40, 30);
    still.fillRgb(FuchsiaRgb);

    GifAnimation animation;
    animation.BeginGifAnimation();
    animation.AddGifFrame(first, 100);
    animation.AddGifFrameTransparent(delta, Fuchsia, 100);
    animation.AddGifFrameTransparent(still, Fuchsia, 100);
    const GifFile file = parse(animation.EndGifAnimation());
    ASSERT_EQ(file.frames.size(), 3u);
    EXPECT_EQ(file.frames[0].transparentIndex, -1) << "frame 0 is opaque";

    // Frame 1: the rectangle around the changes; its unchanged pixel is transparent, the
    // changed ones are not. (The pixel that turned Fuchsia lies outside: it shows through.)
    const auto& f1 = file.frames[1];
    ASSERT_GE(f1.transparentIndex, 0);
    EXPECT_EQ(f1.palette[std::size_t(f1.transparentIndex)], FuchsiaRgb);
    EXPECT_EQ(Rect({f1.left, f1.top, f1.left + f1.width, f1.top + f1.height}),
              Rect({20, 10, 26, 13}));
    for (int y = 0; y < f1.height; ++y)
        for (int x = 0; x < f1.width; ++x)
            EXPECT_EQ(f1.indices[std::size_t(y * f1.width + x)] == f1.transparentIndex,
                      x == 2 && y == 1)
                << x << "," << y;

    // Frame 2: nothing changed; one pixel, transparent.
    const auto& f2 = file.frames[2];
    EXPECT_EQ(f2.width * f2.height, 1);
    EXPECT_EQ(f2.indices[0], f2.transparentIndex);

    const auto shown = composite(file);
    Bitmap expected = second;
    // The delta marks (30,20) with the key colour, so the viewer keeps the old pixel there instead
    // of the new Fuchsia.
    expected.setRgb(30, 20, first.rgb(30, 20)); // shows through, as the rule has it
    EXPECT_EQ(shown[1], expected);
    EXPECT_EQ(shown[2], expected);
}

// Changes at (2,2) and (17,15) give a 16 × 14 rectangle of 224 pixels, and all but those two are
// transparent.
TEST(GifAnimation, TransparentPixelsInsideTheRectangleShowTheFrameBefore) {
    const Bitmap first = desktop(20, 20);
    Bitmap delta(20, 20);
    delta.fillRgb(FuchsiaRgb);
    delta.setRgb(2, 2, 0x000000); // two changes far apart: the rectangle holds unchanged pixels
    delta.setRgb(17, 15, 0x000000);
    GifAnimation animation;
    animation.BeginGifAnimation();
    animation.AddGifFrame(first, 10);
    animation.AddGifFrameTransparent(delta, Fuchsia, 10);
    const GifFile file = parse(animation.EndGifAnimation());
    const auto& f = file.frames[1];
    ASSERT_GE(f.transparentIndex, 0);
    int transparent = 0;
    for (std::uint8_t index : f.indices)
        transparent += index == f.transparentIndex;
    EXPECT_EQ(transparent, 16 * 14 - 2);
    Bitmap expected = first;
    expected.setRgb(2, 2, 0);
    expected.setRgb(17, 15, 0);
    EXPECT_EQ(composite(file)[1], expected);
}

// The 3 × 3 change holds no key-coloured pixel, so the frame gets no transparent index and is
// exactly 3 pixels wide.
TEST(GifAnimation, AFrameWithoutTheColourHasNoTransparency) {
    Bitmap delta(10, 10);
    delta.fillRgb(FuchsiaRgb);
    paint(delta, {2, 2, 5, 5}, 0x445566); // a solid change: no pixel of the colour in it
    GifAnimation animation;
    animation.BeginGifAnimation();
    animation.AddGifFrame(desktop(10, 10), 10);
    animation.AddGifFrameTransparent(delta, Fuchsia, 10);
    const GifFile file = parse(animation.EndGifAnimation());
    EXPECT_EQ(file.frames[1].transparentIndex, -1);
    EXPECT_EQ(file.frames[1].width, 3);
}

TEST(GifAnimation, DithersFramesWithErrorDiffusion) {
    // A gradient of 4096 colours, each colour twice side by side: spread errors make pixels of
    // one colour take different entries somewhere.
    Bitmap picture(128, 64);
    // Red is (x/2)×4 and green y×4, which gives 64 × 64 = 4096 colours, each on two neighbouring
    // pixels. Spread error has to put the two pixels of some pair on different entries.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            picture.setRgb(x, y, std::uint32_t(x / 2 * 4) << 16 | std::uint32_t(y * 4) << 8 | 0x80);
    GifAnimation animation;
    animation.BeginGifAnimation();
    animation.AddGifFrame(picture, 100);
    const auto indices = parse(animation.EndGifAnimation()).frames[0].indices;
    int differ = 0;
    for (std::size_t i = 0; i < indices.size(); i += 2)
        differ += indices[i] != indices[i + 1];
    EXPECT_GT(differ, 0);
}

// Adding before BeginGifAnimation throws, ending with no frames throws, and a frame of another
// size throws. Beginning again drops the 4×4 frame still held, so the result is the one 6 × 2
// frame.
TEST(GifAnimation, RefusesFramesOfAnotherSizeAndAnEmptyAnimation) {
    GifAnimation animation;
    EXPECT_THROW(animation.AddGifFrame(desktop(4, 4), 10), Error) << "not begun";
    animation.BeginGifAnimation();
    EXPECT_THROW(animation.EndGifAnimation(), Error);
    animation.BeginGifAnimation();
    animation.AddGifFrame(desktop(4, 4), 10);
    EXPECT_THROW(animation.AddGifFrame(desktop(5, 4), 10), Error);
    // A new animation drops the one held (as a cancelled export leaves it).
    animation.BeginGifAnimation();
    animation.AddGifFrame(desktop(6, 2), 10);
    const GifFile file = parse(animation.EndGifAnimation());
    EXPECT_EQ(file.width, 6);
    EXPECT_EQ(file.frames.size(), 1u);
}

// The result is the lowest palette index whose colour equals the key exactly and that some pixel
// uses, or -1. In {t, other, t} with pixels {1, 2}, entry 0 is unused, so the answer is 2.
TEST(FindUsedPaletteIndex, TakesTheFirstEntryOfTheColourThatAPixelUses) {
    const TColor t = Fuchsia, other = RGB(1, 2, 3);
    struct Case {
        const char* what;
        std::vector<TColor> palette;
        std::vector<std::uint8_t> indices;
        int expected;
    } cases[] = {
        {"used entry", {other, t}, {0, 1, 0}, 1},
        {"first of two used", {t, other, t}, {2, 0, 1}, 0},
        {"unused first entry skipped", {t, other, t}, {1, 2}, 2},
        {"colour in no entry", {other}, {0, 0}, -1},
        {"entry of the colour unused", {other, t}, {0, 0}, -1},
        {"near but not exact", {RGB(255, 0, 254)}, {0}, -1},
    };
    for (const auto& c : cases) {
        GifFrameImage frame;
        frame.Width = int(c.indices.size());
        frame.Height = 1;
        frame.Palette = c.palette;
        frame.Indices = c.indices;
        EXPECT_EQ(FindUsedPaletteIndex(frame, t), c.expected) << c.what;
    }
}

// Every pixel where (x + y) is a multiple of 5 is Fuchsia, and the rest have red 0xF0, green x and
// blue from 200 to 231, close to the key. Exactly one palette entry may hold the key, and exactly
// the key pixels may use it.
TEST(QuantizeForGif, KeepsTheKeyColourInAnEntryOfItsOwn) {
    // Many colours close to the key: none of them may land on the key's entry.
    Bitmap picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setRgb(x, y,
                           (x + y) % 5 == 0
                               ? FuchsiaRgb
                               : 0xF00000u | std::uint32_t(x) << 8 | std::uint32_t(200 + y / 2));
    const GifFrameImage frame =
        QuantizeForGif(picture, {0, 0, 64, 64}, {GifDithering::FloydSteinberg, 4, Fuchsia});
    const int key = FindUsedPaletteIndex(frame, Fuchsia);
    ASSERT_GE(key, 0);
    int keyEntries = 0;
    for (TColor c : frame.Palette)
        keyEntries += c == Fuchsia;
    EXPECT_EQ(keyEntries, 1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(frame.Indices[std::size_t(y * 64 + x)] == key, (x + y) % 5 == 0)
                << x << "," << y;
}

// Both functions give the half-open bounding rectangle of the differences, or an empty Rect when
// nothing differs. Changes at (5,7) and (12,3) give {5,3,13,8}.
TEST(ChangedRegion, BoundsEveryDifference) {
    const Bitmap base = desktop(30, 20);
    struct Case {
        std::vector<std::pair<int, int>> changed;
        Rect expected;
    } cases[] = {
        {{}, {}},
        {{{0, 0}}, {0, 0, 1, 1}},
        {{{29, 19}}, {29, 19, 30, 20}},
        {{{5, 7}, {12, 3}}, {5, 3, 13, 8}},
        {{{0, 10}, {29, 10}}, {0, 10, 30, 11}},
    };
    for (const auto& c : cases) {
        Bitmap after = base;
        Bitmap delta(30, 20);
        delta.fillRgb(FuchsiaRgb);
        for (const auto& [x, y] : c.changed) {
            // Flipping the lowest red bit makes sure the pixel differs from the base whatever
            // colour it had.
            after.setRgb(x, y, after.rgb(x, y) ^ 0x010000);
            delta.setRgb(x, y, 0x123456);
        }
        EXPECT_EQ(ChangedRegion(base, after), c.expected);
        EXPECT_EQ(RegionNotOfColour(delta, Fuchsia), c.expected);
    }
}

} // namespace
