/*
 * Unit tests for the thumbnail maker: the size rule for thumbnails, the box-averaging shrinker,
 * photo and video thumbnails, error messages for damaged input and the choice of file kind by
 * extension. Photo and video inputs are written by test support helpers into a scratch directory
 * or a memory stream, and each result is checked by its corner pixels or pixel by pixel. The video
 * tests also bound how much the reader may take from the stream and how much peak memory it may
 * use, so a decoder that reads or allocates more than the first frame needs will fail them.
 */
#include "manager/thumbnails/ThumbnailMaker.h"

#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"
#include "manager/thumbnails/BoxShrinker.h"
#include "support/BoaContent.h"
#include "support/ScratchDir.h"
#include "support/ThumbnailFiles.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <random>
#include <unistd.h>

using namespace tvx;
using namespace tvx::manager;
using tvx::testing::quadrants;
using tvx::testing::ScratchDir;

namespace {

// A file read through a stream that counts the bytes the reader took.
class CountingStream : public Stream {
public:
    // Wraps another stream and counts only the bytes that reads return. Writes, seeks and size
    // pass straight through uncounted. The wrapped stream is held by reference, so it must outlive
    // this object.
    explicit CountingStream(Stream& inner) : m_inner(inner) {}
    std::size_t read(void* buffer, std::size_t count) override {
        const std::size_t got = m_inner.read(buffer, count);
        m_bytesRead += got;
        return got;
    }
    std::size_t write(const void* buffer, std::size_t count) override {
        return m_inner.write(buffer, count);
    }
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
        return m_inner.seek(offset, origin);
    }
    std::int64_t size() override { return m_inner.size(); }
    std::uint64_t bytesRead() const { return m_bytesRead; }

private:
    Stream& m_inner;
    std::uint64_t m_bytesRead = 0;
};

// Values as returned by Bitmap::rgb, in 0xRRGGBB order.
constexpr std::uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF;

// The four corners of a thumbnail of a quadrants() picture.
void expectQuadrants(const Bitmap& t, std::uint32_t tl, std::uint32_t tr, std::uint32_t bl,
                     std::uint32_t br) {
    // Only the four corners are checked. That is enough to show orientation: a picture flipped top
    // to bottom swaps tl with bl and tr with br, and a mirrored one swaps left with right.
    const int r = t.width() - 1, b = t.height() - 1;
    EXPECT_EQ(t.rgb(0, 0), tl);
    EXPECT_EQ(t.rgb(r, 0), tr);
    EXPECT_EQ(t.rgb(0, b), bl);
    EXPECT_EQ(t.rgb(r, b), br);
}

// Returns what() of a thrown tvx Error, or "no error" when f returns normally, so a missing error
// shows up as an unequal message. Other exception types are not caught.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

// The longer side is fitted to 128 and the shorter side is scaled in proportion, rounded down but
// never below 1. For example, 300 x 200 gives 200 * 128 / 300 = 85.3, so 85, and 100000 x 3 gives
// 0.004, raised to 1. A side of 0 gives an empty Size, and pictures no larger than 128 keep their
// own size.
TEST(ThumbnailSize, FitsTheLongerSideAndNeverEnlarges) {
    struct Case {
        int width, height;
        Size expected;
    } cases[] = {
        {1920, 1080, {128, 72}},
        {1080, 1920, {72, 128}},
        {300, 200, {128, 85}},
        {128, 128, {128, 128}},
        {100, 50, {100, 50}},
        {1, 1, {1, 1}},
        {129, 1, {128, 1}},
        {100000, 3, {128, 1}},
        {1, 65535, {1, 128}},
        {0, 5, {}},
        {5, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thumbnailSize(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(BoxShrinker, AveragesUnevenBoxesWithRoundingInEitherRowOrder) {
    // 3 x 3 into 2 x 2: columns {0, 1} {2}, rows {0, 1} {2}. Blue bytes only, others 0.
    const std::uint8_t blue[3][3] = {{10, 21, 100}, {30, 40, 200}, {7, 8, 9}};
    // Rows are given with their own y, so feeding them bottom-up, as a bitmap stores them, must
    // give the same averages as feeding them top-down.
    for (const bool bottomUp : {false, true}) {
        BoxShrinker shrinker({3, 3}, {2, 2});
        for (int i = 0; i < 3; ++i) {
            const int y = bottomUp ? 2 - i : i;
            // Three pixels of three bytes each with no row padding. Only byte 0 of each pixel, the
            // one read back as pixel()[0], is set.
            std::uint8_t row[9] = {};
            for (int x = 0; x < 3; ++x)
                row[x * 3] = blue[y][x];
            shrinker.addRow(y, row);
        }
        const Bitmap result = shrinker.result();
        EXPECT_EQ(result.pixel(0, 0)[0], 25) << bottomUp; // (10 + 21 + 30 + 40) / 4 = 25.25
        // (100 + 200) / 2 from the single right-hand column over the upper two rows.
        EXPECT_EQ(result.pixel(1, 0)[0], 150) << bottomUp;
        EXPECT_EQ(result.pixel(0, 1)[0], 8) << bottomUp; // 7.5 rounds up
        EXPECT_EQ(result.pixel(1, 1)[0], 9) << bottomUp;
        EXPECT_EQ(result.pixel(0, 0)[1], 0) << bottomUp;
    }
}

// At 1921 x 1080 the longer side gives 128 and 1080 * 128 / 1921 = 71.97. The expected height of
// 72 therefore means this path does not simply round down.
TEST(PhotoThumbnail, ShrinksTheBitmapRightWayUp) {
    ScratchDir dir;
    const std::string path = dir / "photo.bmp";
    // An odd width gives padded rows; the quadrants show a flipped or mirrored result.
    tvx::testing::writeBmpFile(path, quadrants(1921, 1080, Red, Green, Blue, White));
    FileStream file(path, FileStream::Mode::OpenRead);
    const Bitmap t = photoThumbnail(file);
    EXPECT_EQ(t.width(), 128);
    EXPECT_EQ(t.height(), 72);
    expectQuadrants(t, Red, Green, Blue, White);

    // The conversion to QImage keeps the size and gives 32-bit RGB. The check of the top left
    // pixel as red and the bottom right one as white shows that the colour order survives.
    const QImage image = thumbnailImage(t);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(128, 72));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(127, 71), qRgb(255, 255, 255));
}

TEST(VideoThumbnail, ShowsTheFirstFrame) {
    ScratchDir dir;
    const std::string path = dir / "video.boa";
    // The second frame is solid blue, so any blue outside the bottom left corner would mean a
    // later frame was drawn.
    tvx::testing::writeBoaFile(path, {quadrants(640, 480, Red, Green, Blue, White),
                                      quadrants(640, 480, Blue, Blue, Blue, Blue)});
    FileStream file(path, FileStream::Mode::OpenRead);
    const Bitmap t = videoThumbnail(file);
    EXPECT_EQ(t.width(), 128);
    EXPECT_EQ(t.height(), 96);
    expectQuadrants(t, Red, Green, Blue, White);
}

TEST(VideoThumbnail, ReadsOnlyTheFirstFrameOfALongVideo) {
    // Frame 0 stored uncompressed (900 KB), then noise frames whose bytes are then overwritten
    // with garbage, and the file made 200 MB long: only frame 0's bytes may be read.
    ScratchDir dir;
    const std::string path = dir / "long.boa";
    // Frame 0 is 640 x 480 x 3 = 921 600 bytes. The four noise frames come from a fixed seed, so
    // every run writes the same file, and noise does not compress.
    std::vector<Bitmap> frames{quadrants(640, 480, Green, Red, White, Blue)};
    std::mt19937 noise(13);
    for (int i = 0; i < 4; ++i) {
        Bitmap frame(640, 480);
        for (std::size_t b = 0; b < frame.byteSize(); ++b)
            frame.data()[b] = std::uint8_t(noise());
        frames.push_back(std::move(frame));
    }
    tvx::testing::writeBoaFile(path, frames, TBOA::TCompressionLevel::None);
    {
        FileStream file(path, FileStream::Mode::OpenReadWrite);
        // Past frame 0's stored bytes and the header, so frame 0 stays intact while everything
        // after it, at least 1 MB, becomes 0xA5.
        const std::int64_t garbageFrom = 1'200'000;
        ASSERT_GT(file.size(), garbageFrom + 1'000'000);
        const std::vector<std::uint8_t> garbage(std::size_t(file.size() - garbageFrom), 0xA5);
        file.setPosition(garbageFrom);
        file.writeBuffer(garbage.data(), garbage.size());
        // Grows the file to 200 MB, so reading to the end would far exceed the limit checked
        // below.
        file.truncate(200'000'000);
    }
    FileStream file(path, FileStream::Mode::OpenRead);
    CountingStream counted(file);
    const Bitmap t = videoThumbnail(counted);
    expectQuadrants(t, Green, Red, White, Blue);
    // Frame 0 is 921 600 bytes of pixels; the zlib layer reads ahead by at most a 64 KB block.
    EXPECT_LT(counted.bytesRead(), 921'600u + 200'000u);
}

TEST(VideoThumbnail, AVideoWithoutFramesIsWhite) {
    tvx::testing::BoaContent content;
    // A header that declares 200 x 100 and no frames gives a 128 x 64 thumbnail that is white all
    // over.
    content.header(200, 100);
    MemoryStream stream(content.compressed());
    const Bitmap t = videoThumbnail(stream);
    EXPECT_EQ(t.width(), 128);
    EXPECT_EQ(t.height(), 64);
    expectQuadrants(t, White, White, White, White);
}

// Hand-made first frames of 4 x 2 pixels (kept at their size): runs that wrap into the next row,
// leave pixels white, come out of raster order or overlap (a later run wins, as in the player),
// or stop where the data ends.
TEST(VideoThumbnail, DrawsTheFirstFrameRunsOnWhite) {
    using tvx::testing::BoaContent;
    constexpr std::uint32_t W = White, R = Red, G = Green, B = Blue;
    // Takes the bytes by value, so each case gets its own shortened copy.
    const auto cut = [](std::vector<std::uint8_t> content, std::size_t drop) {
        content.resize(content.size() - drop);
        return content;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> content;
        std::uint32_t expected[2][4];
    } cases[] = {
        {"wrapping run",
         BoaContent().header(4, 2).frame().run(3, 0, 3, R).frame().run(0, 0, 8, B).bytes,
         {{W, W, W, R}, {R, R, W, W}}},
        {"two runs",
         BoaContent().header(4, 2).frame().run(0, 0, 1, G).run(2, 1, 2, B).bytes,
         {{G, W, W, W}, {W, W, B, B}}},
        {"out of order",
         BoaContent().header(4, 2).frame().run(2, 1, 2, B).run(0, 0, 3, R).bytes,
         {{R, R, R, W}, {W, W, B, B}}},
        {"overlapping",
         BoaContent().header(4, 2).frame().run(0, 0, 3, R).run(1, 0, 1, G).bytes,
         {{R, G, R, W}, {W, W, W, W}}},
        {"data ends in a run",
         cut(BoaContent().header(4, 2).frame().run(0, 1, 4, G).bytes, 6),
         {{W, W, W, W}, {G, G, W, W}}},
    };
    for (const Case& c : cases) {
        BoaContent content;
        content.bytes = c.content;
        MemoryStream stream(content.compressed());
        const Bitmap t = videoThumbnail(stream);
        ASSERT_EQ(t.width(), 4) << c.name;
        ASSERT_EQ(t.height(), 2) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(t.rgb(x, y), c.expected[y][x]) << c.name << " at " << x << "," << y;
    }
}

// The peak resident memory of the process in KB, after starting it again from the present.
long peakMemoryKB() {
    // Reads the VmHWM line of the Linux process status. std::stol skips the spaces after the label
    // and stops at the " kB" unit. Returns -1 if no such line is found.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST(VideoThumbnail, MemoryFollowsTheDataNotTheSizeInTheHeader) {
    // A few bytes that claim a 4096 x 16384 picture (192 MB) with one run at its end.
    tvx::testing::BoaContent content;
    // Longer side 16384 gives 128, and 4096 * 128 / 16384 gives 32. The only coloured pixel is the
    // last one, so the top left of the thumbnail stays white.
    content.header(4096, 16384).frame().run(4095, 16383, 1, Blue);
    MemoryStream stream(content.compressed());
    // On Linux, writing 5 to clear_refs resets the peak resident size, so the peak measured next
    // reflects only this call.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = peakMemoryKB();
    const Bitmap t = videoThumbnail(stream);
    const long grown = peakMemoryKB() - before;
    EXPECT_EQ(t.width(), 32);
    EXPECT_EQ(t.height(), 128);
    EXPECT_EQ(t.rgb(0, 0), White);
    // 64 MB, well below the 192 MB a full bitmap of the declared size would take.
    EXPECT_LT(grown, 64 * 1024) << "KB";
}

TEST(Thumbnails, DamagedFilesFailWithTheReadersMessage) {
    using tvx::testing::BoaContent;
    const auto boa = [](const BoaContent& content) { return content.compressed(); };
    // Called at once, so the scratch directory is removed as soon as the bytes are read back.
    const auto bmpBytes = [] {
        ScratchDir dir;
        tvx::testing::writeBmpFile(dir / "a.bmp", quadrants(64, 64, Red, Red, Red, Red));
        const std::string text = dir.read("a.bmp");
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    std::vector<std::uint8_t> truncatedBmp(bmpBytes.begin(), bmpBytes.end() - 100);
    std::vector<std::uint8_t> badMagic = bmpBytes;
    badMagic[0] = 'X';
    std::vector<std::uint8_t> huge = bmpBytes;
    // These bytes are the width and height fields of the standard BMP info header, as
    // little-endian 32-bit values.
    huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x00; // 16 M pixels wide
    huge[22] = 0xFF, huge[23] = 0xFF, huge[24] = 0x00, huge[25] = 0x00; // and 65535 high

    // Starts with the letters "BOA" but is not a zlib stream; the expected message is the bare
    // "Error".
    std::vector<std::uint8_t> notZlib = {'B', 'O', 'A', 1, 2, 3, 4, 5};
    std::vector<std::uint8_t> cutZlib = boa(BoaContent().header(8, 8).frame().run(0, 0, 4, Red));
    // Halving the compressed bytes makes the zlib stream end early, which must fail as a read
    // error rather than produce a partial frame.
    cutZlib.resize(cutZlib.size() / 2);

    struct Case {
        const char* name;
        FileKind kind;
        std::vector<std::uint8_t> bytes;
        std::string message;
    } cases[] = {
        {"truncated bitmap", FileKind::Photo, truncatedBmp, "Bitmap image is not valid"},
        {"no bitmap", FileKind::Photo, badMagic, "Bitmap image is not valid"},
        {"empty photo", FileKind::Photo, {}, "Bitmap image is not valid"},
        {"oversized bitmap", FileKind::Photo, huge, "Picture too large"},
        {"not zlib", FileKind::Video, notZlib, "Error"},
        {"empty video", FileKind::Video, {}, "Stream read error"},
        {"cut zlib", FileKind::Video, cutZlib, "Stream read error"},
        {"not BOA", FileKind::Video, boa(BoaContent().text("AVI").u8(1).u16(1).u16(1)),
         "Data is not BOA"},
        {"newer BOA", FileKind::Video, boa(BoaContent().header(8, 8, 2).frame()),
         "Data created with newer version of BOA."},
        {"run outside", FileKind::Video, boa(BoaContent().header(8, 8).frame().run(7, 7, 2, Red)),
         "BOA data is damaged"},
        {"no width", FileKind::Video, boa(BoaContent().header(0, 8).frame()),
         "The video has no picture"},
    };
    for (Case& c : cases) {
        MemoryStream stream(c.bytes);
        const std::string message = errorOf([&] {
            if (c.kind == FileKind::Photo)
                photoThumbnail(stream);
            else
                videoThumbnail(stream);
        });
        EXPECT_EQ(message, c.message) << c.name;
    }
}

// Only the extension counts, in any letter case. A name that is just "bmp" with no dot is Other,
// and the commas and dashes in the first name do not matter.
TEST(FileKind, GoesByTheExtensionInAnyCase) {
    EXPECT_EQ(fileKindOf("/a/2007-03-05,14-07-55.bmp"), FileKind::Photo);
    EXPECT_EQ(fileKindOf("/a/x.BMP"), FileKind::Photo);
    EXPECT_EQ(fileKindOf("/a/x.Boa"), FileKind::Video);
    EXPECT_EQ(fileKindOf("/a/x.wav"), FileKind::Sound);
    EXPECT_EQ(fileKindOf("/a/x.png"), FileKind::Other);
    EXPECT_EQ(fileKindOf("/a/bmp"), FileKind::Other);
}

} // namespace
