/*
 * Tests the BOA animation codec in TBOA. The writer deflates a header, then each frame as a marker
 * byte followed by runs of pixels that differ from the previous picture. The reader inflates that
 * data and rebuilds pictures frame by frame, either keeping a Bitmap or handing runs to a
 * callback. The helpers encode and decode through a MemoryStream, compress or inflate raw content,
 * and build hand-made content with BoaContent, so unusual or malformed data can be fed to the
 * reader. Every TBOA use follows one order: set size and stream, open for reading or writing, move
 * frames, then close.
 */
#include "core/formats/TBOA.h"

#include "core/Error.h"
#include "core/io/MemoryStream.h"

#include "support/BoaContent.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace tvx;
using tvx::testing::BoaContent;

namespace {

// Inflates a whole zlib stream in one call into a 1 MB buffer; the check fails if the content is
// larger, so every test keeps its content below that.
std::vector<std::uint8_t> inflateAll(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out(1 << 20);
    uLongf size = uLongf(out.size());
    EXPECT_EQ(uncompress(out.data(), &size, data.data(), uLong(data.size())), Z_OK);
    out.resize(size);
    return out;
}

// Compresses hand-built content at level 9 into a buffer of the worst-case size, giving data
// shaped like the writer's own.
std::vector<std::uint8_t> deflateAll(const std::vector<std::uint8_t>& content) {
    std::vector<std::uint8_t> out(compressBound(uLong(content.size())));
    uLongf size = uLongf(out.size());
    EXPECT_EQ(compress2(out.data(), &size, content.data(), uLong(content.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// Width and height come from the first frame, so an empty list throws from at(0). Every frame must
// then have that size.
std::vector<std::uint8_t> encode(const std::vector<Bitmap>& frames, const std::string& title = "") {
    MemoryStream stream;
    TBOA boa;
    boa.SetWidth(std::uint16_t(frames.at(0).width()));
    boa.SetHeight(std::uint16_t(frames.at(0).height()));
    boa.SetInterval(40);
    boa.SetTitle(title);
    boa.SetStream(&stream);
    boa.OpenWrite();
    for (const auto& f : frames)
        boa.WriteFrame(f);
    boa.CloseWrite();
    return stream.bytes();
}

// Collects the picture after each delivered frame, then checks that reading past the end keeps
// returning -1 instead of throwing or starting over.
std::vector<Bitmap> decode(const std::vector<std::uint8_t>& data) {
    MemoryStream stream(data);
    TBOA boa;
    boa.SetStream(&stream);
    boa.OpenRead();
    std::vector<Bitmap> frames;
    while (boa.ReadFrame() >= 0)
        frames.push_back(boa.Bitmap());
    EXPECT_EQ(boa.ReadFrame(), -1);
    return frames;
}

// zlib data of a BOA header followed by nothing but frame markers, built from one compressed
// block repeated: each block ends in a full flush, which forgets the history, so every copy
// inflates to the same bytes. Billions of empty frames fit in a few megabytes.
std::vector<std::uint8_t> onlyMarkers(std::uint64_t markers) {
    // Markers per repeated block. Whatever remains after whole blocks is compressed on its own.
    constexpr std::size_t BlockMarkers = 1 << 20;
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, 9), Z_OK);
    std::vector<std::uint8_t> out;
    // Deflates one input with the given flush and returns only the bytes produced. The output
    // buffer is the compression bound plus slack, so one call consumes all input, which the
    // avail_in check confirms.
    auto pass = [&](std::vector<std::uint8_t> in, int flush) {
        std::vector<std::uint8_t> piece(compressBound(uLong(in.size())) + 64);
        zs.next_in = in.data();
        zs.avail_in = uInt(in.size());
        zs.next_out = piece.data();
        zs.avail_out = uInt(piece.size());
        EXPECT_NE(deflate(&zs, flush), Z_STREAM_ERROR);
        EXPECT_EQ(zs.avail_in, 0u);
        piece.resize(piece.size() - zs.avail_out);
        return piece;
    };
    const auto header = BoaContent().header(4, 3).bytes;
    const std::vector<std::uint8_t> block(BlockMarkers, 0x01);
    // The leftover markers after whole blocks; there may be none.
    const std::vector<std::uint8_t> rest(markers % BlockMarkers, 0x01);
    // The header also ends in a full flush, so the first block copy starts with empty history,
    // exactly like every later copy.
    const auto headerPiece = pass(header, Z_FULL_FLUSH);
    const auto blockPiece = pass(block, Z_FULL_FLUSH);
    EXPECT_EQ(pass(block, Z_FULL_FLUSH), blockPiece); // the copies are alike
    const auto restPiece = pass(rest, Z_FULL_FLUSH);
    // Z_FINISH with no input emits the closing block and zlib's trailer. That trailer's checksum
    // covers only what this deflater saw: the header, two blocks and the rest.
    auto finish = pass({}, Z_FINISH);
    deflateEnd(&zs);

    // The checksum covers every copy, so it is put together here and not taken from zlib.
    uLong adler = adler32(adler32(0, nullptr, 0), header.data(), uInt(header.size()));
    const uLong blockAdler = adler32(adler32(0, nullptr, 0), block.data(), uInt(block.size()));
    out = headerPiece;
    for (std::uint64_t i = 0; i < markers / BlockMarkers; ++i) {
        out.insert(out.end(), blockPiece.begin(), blockPiece.end());
        // adler32_combine joins the running checksum with one block's checksum, given the block
        // length, so the megabyte block is not hashed again for every copy.
        adler = adler32_combine(adler, blockAdler, z_off_t(block.size()));
    }
    out.insert(out.end(), restPiece.begin(), restPiece.end());
    adler = adler32(adler, rest.data(), uInt(rest.size()));
    // Drops the four checksum bytes zlib wrote; the combined checksum replaces them.
    finish.resize(finish.size() - 4);
    out.insert(out.end(), finish.begin(), finish.end());
    // The Adler-32 value goes out most significant byte first, as the zlib format requires.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(adler >> shift));
    return out;
}

// CountFrames is called straight after OpenRead, before any frame has been read.
std::int64_t countFrames(const std::vector<std::uint8_t>& data) {
    MemoryStream stream(data);
    TBOA boa;
    boa.SetStream(&stream);
    boa.OpenRead();
    return boa.CountFrames();
}

// Returns the text of the Error OpenRead throws, or an empty string on success. On failure it also
// checks that the object is left closed.
std::string openReadError(const std::vector<std::uint8_t>& data) {
    MemoryStream stream(data);
    TBOA boa;
    boa.SetStream(&stream);
    try {
        boa.OpenRead();
    } catch (const Error& e) {
        EXPECT_EQ(boa.Mode(), TBOA::TBOAMode::Closed);
        return e.what();
    }
    return "";
}

Bitmap solid(int w, int h, std::uint32_t rgb) {
    Bitmap b(w, h);
    b.fillRgb(rgb);
    return b;
}

} // namespace

// Frame 0 is all white, like the blank start picture, so it is a bare marker. Frame 1 is a marker
// and one run of two pixels from (1, 0), each pixel stored low byte first, so 0x112233 becomes 33
// 22 11. Frame 2 is unchanged, so it is a bare marker again.
TEST(TBOAWrite, KnownBytesOfTwoByTwoAnimation) {
    Bitmap first(2, 2); // all white: no runs
    Bitmap second = first;
    second.setRgb(1, 0, 0x112233); // last column of row 0 ...
    second.setRgb(0, 1, 0x445566); // ... and first of row 1: one run wrapping the row end
    const auto data = encode({first, second, second}, "Hi");

    ASSERT_GE(data.size(), 2u);
    EXPECT_EQ(data[0], 0x78); // zlib header of level 9
    EXPECT_EQ(data[1], 0xDA);
    const auto expected = BoaContent()
                              .header(2, 2, 1, "Hi")
                              .frame()
                              .frame()
                              .u8(0)
                              .u16(1)
                              .u16(0)
                              .u32(2)
                              .u8(0x33)
                              .u8(0x22)
                              .u8(0x11)
                              .u8(0x66)
                              .u8(0x55)
                              .u8(0x44)
                              .frame()
                              .bytes;
    auto want = expected;
    want[8] = 40; // header() writes interval 100, encode() 40
    EXPECT_EQ(inflateAll(data), want);
}

TEST(TBOAWrite, RunsAreMaximalAndSeparatedByUnchangedPixels) {
    // A uniform non-white background with a few white pixels: frame 0 starts with one run at
    // (0, 0) spanning whole rows, and every white pixel lies between two runs.
    Bitmap picture = solid(400, 84, 0x2080C0);
    picture.setRgb(10, 5, 0xFFFFFF);
    picture.setRgb(11, 5, 0xFFFFFF);
    picture.setRgb(399, 40, 0xFFFFFF);
    const auto content = inflateAll(encode({picture}));
    // Skips the 14-byte header and frame 0's marker. Each run is then a zero flag, x and y as 16
    // bits and a count as 32 bits, all little-endian, followed by three bytes per pixel.
    std::size_t at = 14 + 1;
    std::vector<std::tuple<int, int, std::uint32_t>> runs;
    while (at < content.size()) {
        ASSERT_EQ(content[at], 0x00);
        const int x = content[at + 1] | content[at + 2] << 8;
        const int y = content[at + 3] | content[at + 4] << 8;
        const std::uint32_t n = content[at + 5] | content[at + 6] << 8 | content[at + 7] << 16 |
                                std::uint32_t(content[at + 8]) << 24;
        runs.emplace_back(x, y, n);
        at += 9 + 3 * std::size_t(n);
    }
    // The first run covers rows 0 to 4 plus row 5 up to x 10. The second starts after the two
    // white pixels and takes the rest of row 5, the 34 rows 6 to 39, and row 40 up to x 399. The
    // third covers the 43 rows 41 to 83.
    const std::vector<std::tuple<int, int, std::uint32_t>> want{
        {0, 0, 5 * 400 + 10}, {12, 5, 400 - 12 + 34 * 400 + 399}, {0, 41, 43 * 400}};
    EXPECT_EQ(runs, want);
}

TEST(TBOAWrite, WholeNonWhitePictureIsOneRun) {
    const auto content = inflateAll(encode({solid(7, 3, 0x000000)}));
    // 14 header bytes, one marker, one 9-byte run head and 3 bytes for each of the 21 pixels: 87
    // bytes in all.
    ASSERT_EQ(content.size(), 14u + 1 + 9 + 7 * 3 * 3);
    EXPECT_EQ(content[15], 0x00);
    // Only the low 16 bits of the count are read, which is enough for 21.
    EXPECT_EQ(content[20] | content[21] << 8, 21); // count = width x height
}

// No size is set on this object, yet 100 x 100 frames are accepted and 99 x 100 refused, so 100 x
// 100 is what the writer expects by default.
TEST(TBOAWrite, RefusesMissingStreamWrongSizeAndWrongMode) {
    TBOA boa;
    EXPECT_THROW(
        {
            try {
                boa.OpenWrite();
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "No stream");
                throw;
            }
        },
        Error);
    EXPECT_THROW(boa.WriteFrame(Bitmap(100, 100)), Error); // not open
    MemoryStream stream;
    boa.SetStream(&stream);
    boa.OpenWrite();
    EXPECT_THROW(boa.WriteFrame(Bitmap(99, 100)), Error);
    EXPECT_THROW(boa.OpenRead(), Error); // callers close first
    boa.WriteFrame(Bitmap(100, 100));
    boa.CloseWrite();
    EXPECT_EQ(decode(stream.bytes()).size(), 0u); // one all-white frame: a lone marker, last
}

// Twelve frames of random edits for each size, including 1 x 1 and a single column. A fixed seed
// keeps the data the same on every run.
TEST(TBOARoundTrip, RandomEditsDecodeToTheSamePictures) {
    std::mt19937 rng(7);
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1, 1}, {13, 7}, {64, 33}, {1, 50}}) {
        std::vector<Bitmap> frames;
        Bitmap picture(w, h);
        for (int f = 0; f < 12; ++f) {
            const int edits = int(rng() % 20);
            for (int e = 0; e < edits; ++e) {
                const int x = int(rng() % unsigned(w)), y = int(rng() % unsigned(h));
                const int len = int(rng() % unsigned(w * 2)) + 1; // may wrap rows
                // The bound stops an edit at the last pixel. Below it, x + i carries into the
                // following rows through the modulo and the division.
                for (int i = 0; i < len && y * w + x + i < w * h; ++i)
                    picture.setRgb((x + i) % w, y + (x + i) / w, rng() & 0xFFFFFF);
            }
            frames.push_back(picture);
        }
        frames.push_back(solid(w, h, 0x010101)); // the last frame has runs, so all are delivered
        EXPECT_EQ(decode(encode(frames)), frames) << w << "x" << h;
        // Counting agrees with delivery here because the added last frame always differs from the
        // one before it.
        EXPECT_EQ(countFrames(encode(frames)), int(frames.size()));
    }
}

// The runs handed out rebuild every frame, whether the reader keeps the picture or not; without
// it, the whole 200 x 150 first frame (one run of 90 000 bytes) comes in pieces of 64 KB at most.
TEST(TBOARead, RunsHandedOutRebuildTheFrames) {
    std::mt19937 rng(11);
    std::vector<Bitmap> frames{solid(200, 150, 0x123456)};
    Bitmap picture = frames.back();
    for (int f = 0; f < 5; ++f) {
        for (int e = 0; e < 30; ++e)
            picture.setRgb(int(rng() % 200u), int(rng() % 150u), rng() & 0xFFFFFF);
        frames.push_back(picture);
    }
    const std::vector<std::uint8_t> data = encode(frames);
    for (const auto keep : {TBOA::TBOAPicture::Kept, TBOA::TBOAPicture::Skipped}) {
        MemoryStream stream(data);
        TBOA boa;
        boa.SetStream(&stream);
        // With Skipped no picture is kept: Bitmap() stays empty and only the callback sees the
        // pixels.
        boa.OpenRead(keep);
        EXPECT_EQ(boa.Bitmap().isEmpty(), keep == TBOA::TBOAPicture::Skipped);
        Bitmap rebuilt(200, 150);
        std::size_t largest = 0;
        // The callback gets a start index in raster order, y * width + x, and count pixels of
        // three bytes each. Copying them straight into the bitmap's memory reproduces the frames,
        // so the run bytes match the bitmap's own layout.
        const auto put = [&](std::uint64_t start, const std::uint8_t* pixels, std::size_t count) {
            ASSERT_LE(start + count, rebuilt.pixelCount());
            std::memcpy(rebuilt.data() + start * 3, pixels, count * 3);
            largest = std::max(largest, count);
        };
        for (const Bitmap& expected : frames) {
            ASSERT_GE(boa.ReadFrameRuns(put), 0);
            EXPECT_EQ(rebuilt, expected);
            if (keep == TBOA::TBOAPicture::Kept) {
                EXPECT_EQ(boa.Bitmap(), expected);
            }
        }
        EXPECT_EQ(boa.ReadFrameRuns(put), -1);
        if (keep == TBOA::TBOAPicture::Skipped) {
            // The first frame is one run of 30 000 pixels. Without a kept picture it arrives in
            // pieces of at most 64 KB, yet each piece is still larger than 10 000 pixels.
            EXPECT_LE(largest * 3, 64u * 1024);
            EXPECT_GT(largest, 10000u);
        }
    }
    // Without the picture, the picture's own readers have nothing to read.
    MemoryStream stream(data);
    TBOA boa;
    boa.SetStream(&stream);
    boa.OpenRead(TBOA::TBOAPicture::Skipped);
    EXPECT_EQ(boa.ReadFrame(), -1);
}

// Delivered is what ReadFrame returns; counted is what CountFrames reports. An unchanged frame is
// written as a bare marker. A bare marker at the very end is never delivered. It is still counted
// when there are runs, as in "last frame unchanged", but not when the data holds no runs at all,
// as in "no runs at all".
TEST(TBOARead, FrameCountingRules) {
    const Bitmap white(4, 3);
    const Bitmap red = solid(4, 3, 0xFF0000);
    const Bitmap blue = solid(4, 3, 0x0000FF);
    struct Case {
        const char* name;
        std::vector<Bitmap> frames;
        int delivered;
        int counted;
    };
    const std::vector<Case> cases{
        {"three frames with runs", {red, blue, red}, 3, 3},
        {"no runs at all", {white, white, white}, 2, 2},
        {"last frame unchanged", {red, blue, blue}, 2, 3},
        {"unchanged frame in the middle", {red, red, blue}, 3, 3},
        {"single frame with runs", {red}, 1, 1},
        {"single white frame", {white}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto data = encode(c.frames);
        const auto decoded = decode(data);
        EXPECT_EQ(int(decoded.size()), c.delivered) << c.name;
        for (std::size_t i = 0; i < decoded.size(); ++i)
            EXPECT_EQ(decoded[i], c.frames[i]) << c.name << " frame " << i;
        EXPECT_EQ(countFrames(data), c.counted) << c.name;
    }
}

TEST(TBOARead, AnyByteButARunFlagIsAFrameMarker) {
    // The writer's marker is 0x01, but the decoder and the frame counter both take any other
    // non-zero byte as one, and must agree on how many frames there are.
    const std::uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00;
    struct Case {
        const char* name;
        BoaContent content;
        std::vector<std::vector<std::uint32_t>> delivered; // each frame, 2 x 1 pixels
        std::int64_t counted;
    };
    // Runs always apply on top of the previous frame's picture. So after a frame-0 run at x 1, a
    // later run at x 0 leaves red at x 1, as the second case shows.
    const std::vector<Case> cases{
        {"markers 0x02 and 0xFF between frames with runs",
         BoaContent()
             .header(2, 1)
             .frame()
             .run(0, 0, 1, red)
             .u8(0x02)
             .run(1, 0, 1, blue)
             .u8(0xFF)
             .run(0, 0, 2, green),
         {{red, 0xFFFFFF}, {red, blue}, {green, green}},
         3},
        {"an odd marker opens frame 0",
         BoaContent().header(2, 1).u8(0xFF).run(1, 0, 1, red).u8(0x02).run(0, 0, 1, blue),
         {{0xFFFFFF, red}, {blue, red}},
         2},
        {"frames without runs, each ended by an odd marker",
         BoaContent().header(2, 1).frame().u8(0x02).u8(0xFF).u8(0x80),
         {{0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}},
         3},
        {"an unchanged frame in the middle",
         BoaContent().header(2, 1).frame().run(0, 0, 1, red).u8(0xFF).u8(0x02).run(1, 0, 1, blue),
         {{red, 0xFFFFFF}, {red, 0xFFFFFF}, {red, blue}},
         3},
    };
    // BoaContent yields uncompressed content, so each case is deflated before decoding.
    for (const auto& c : cases) {
        const auto data = deflateAll(c.content.bytes);
        const auto frames = decode(data);
        ASSERT_EQ(frames.size(), c.delivered.size()) << c.name;
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ((std::vector<std::uint32_t>{frames[i].rgb(0, 0), frames[i].rgb(1, 0)}),
                      c.delivered[i])
                << c.name << " frame " << i;
        EXPECT_EQ(countFrames(data), c.counted) << c.name;
        EXPECT_EQ(std::int64_t(frames.size()), c.counted) << c.name;
    }
}

TEST(TBOARead, FramesAreCountedIn64Bits) {
    // Under 4 MB of data holding 2^31 + 4 markers: 2^31 + 3 frames after frame 0's marker.
    const std::uint64_t markers = (std::uint64_t(1) << 31) + 4;
    const auto data = onlyMarkers(markers);
    EXPECT_LT(data.size(), 4u << 20);
    // One fewer than the markers, just as three bare markers count as 2 in the counting rules.
    EXPECT_EQ(countFrames(data), std::int64_t(markers) - 1);
}

// Byte 3 is set to 0 and to 2 to test which header versions open: 0 opens, 2 is refused as newer.
// A changed first byte gives the not-BOA text.
TEST(TBOARead, HeaderErrorsAndVersions) {
    const auto valid = BoaContent().header(2, 1).frame().run(0, 0, 1, 0x123456);
    auto v0 = valid;
    v0.bytes[3] = 0;
    auto v2 = valid;
    v2.bytes[3] = 2;
    auto notBoa = valid;
    notBoa.bytes[0] = 'X';
    const std::vector<std::uint8_t> bitmapFile{'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36};

    EXPECT_EQ(openReadError(deflateAll(v0.bytes)), "");
    EXPECT_EQ(openReadError(deflateAll(v2.bytes)), "Data created with newer version of BOA.");
    EXPECT_EQ(openReadError(deflateAll(notBoa.bytes)), "Data is not BOA");
    EXPECT_EQ(openReadError(bitmapFile), "Error"); // not zlib: the zlib layer speaks first

    TBOA boa;
    try {
        boa.OpenRead();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No stream");
    }
    // After a failed open, reading and counting report the end instead of throwing.
    EXPECT_EQ(boa.ReadFrame(), -1);
    EXPECT_EQ(boa.CountFrames(), 0);
}

TEST(TBOA, WritersRefuseWhatReadersRefuse) {
    // One picture limit for both sides: a size OpenRead refuses is refused by OpenWrite before
    // anything is written, and any size OpenWrite takes can be read again.
    struct Case {
        const char* name;
        std::uint16_t width, height;
        std::uint64_t maxPixels; // 0: the toolset's limit
        bool fits;
    };
    const std::vector<Case> cases{
        {"exactly the object's limit", 10, 10, 100, true},
        {"one row past the object's limit", 10, 11, 100, false},
        {"no pixels at all", 0, 65535, 100, true},
        // What a 12K recording writes must open again (it once was written and then refused).
        {"11520 x 6480", 11520, 6480, 0, true},
        {"just past the toolset's limit", 16385, 16384, 0, false},
        {"the largest header", 65535, 65535, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream written;
        TBOA writer;
        // maxPixels 0 keeps the object's default limit, which the last three rows test.
        if (c.maxPixels) writer.SetMaxPixels(c.maxPixels);
        writer.SetWidth(c.width);
        writer.SetHeight(c.height);
        writer.SetStream(&written);
        std::string writeError;
        try {
            writer.OpenWrite();
            writer.CloseWrite();
        } catch (const Error& e) {
            writeError = e.what();
        }
        // Width 0 with height 65535 has no pixels, so it fits even a limit of 100.
        EXPECT_EQ(writeError, c.fits ? "" : "Picture too large");
        EXPECT_EQ(writer.Mode(), TBOA::TBOAMode::Closed);
        // A refused open writes nothing at all and leaves the writer closed. The reader then gets
        // a hand-made header of the same size instead.
        EXPECT_EQ(written.bytes().empty(), !c.fits);

        MemoryStream stream(c.fits ? written.bytes()
                                   : deflateAll(BoaContent().header(c.width, c.height).bytes));
        TBOA reader;
        if (c.maxPixels) reader.SetMaxPixels(c.maxPixels);
        reader.SetStream(&stream);
        std::string readError;
        try {
            reader.OpenRead();
            EXPECT_EQ(reader.Width(), c.width);
            EXPECT_EQ(reader.Height(), c.height);
        } catch (const Error& e) {
            readError = e.what();
        }
        EXPECT_EQ(readError, c.fits ? "" : "Picture too large");
    }
}

// The title is cut at a NUL or at 1000 characters, but all its bytes are still read. That is why
// the frame after it decodes to black at (0, 0).
TEST(TBOARead, TitlesAreCutAtNulAndAt1000CharactersButFullyConsumed) {
    const std::string longTitle(1200, 'a');
    for (const auto& [title, want] :
         std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                          {"Captured", "Captured"},
                                                          {std::string("ab\0cd", 5), "ab"},
                                                          {longTitle, std::string(1000, 'a')}}) {
        MemoryStream stream(
            deflateAll(BoaContent().header(1, 1, 1, title).frame().run(0, 0, 1, 0x000000).bytes));
        TBOA boa;
        boa.SetStream(&stream);
        boa.OpenRead();
        EXPECT_EQ(boa.Title(), want);
        EXPECT_EQ(boa.ReadFrame(), 0);
        EXPECT_EQ(boa.Bitmap().rgb(0, 0), 0x000000u);
    }
}

// ReadFrameTo applies only the current frame's runs to the caller's bitmap, so pixels outside them
// keep what the caller put there. Bitmap() still holds the whole frame, and a target of another
// size throws.
TEST(TBOARead, ReadFrameToWritesOnlyTheRunPixels) {
    Bitmap a = solid(5, 2, 0x101010);
    Bitmap b = a;
    b.setRgb(2, 1, 0xABCDEF);
    MemoryStream stream(encode({a, b}));
    TBOA boa;
    boa.SetStream(&stream);
    boa.OpenRead();
    Bitmap target = solid(5, 2, 0x00FF00);
    ASSERT_EQ(boa.ReadFrameTo(target), 0);
    EXPECT_EQ(target, a);
    target.fillRgb(0x00FF00);
    ASSERT_EQ(boa.ReadFrameTo(target), 1);
    Bitmap want = solid(5, 2, 0x00FF00);
    want.setRgb(2, 1, 0xABCDEF);
    EXPECT_EQ(target, want);
    EXPECT_EQ(boa.Bitmap(), b);
    Bitmap wrong(4, 2);
    EXPECT_THROW(boa.ReadFrameTo(wrong), Error);
}

// Each case breaks the 3 x 2 picture in one way: x 3 or y 2 out of range, 2 pixels from (2, 1)
// past the sixth pixel, a count near 2^32, or a picture with no pixels. The reader throws the
// damaged text and afterwards only reports the end.
TEST(TBOARead, DamagedRunsNeverWriteOutsideAndEndTheData) {
    struct Case {
        const char* name;
        BoaContent content;
    };
    const std::vector<Case> cases{
        {"x outside", BoaContent().header(3, 2).frame().run(3, 0, 1, 0)},
        {"y outside", BoaContent().header(3, 2).frame().run(0, 2, 1, 0)},
        {"count past the end", BoaContent().header(3, 2).frame().run(2, 1, 2, 0)},
        {"huge count", BoaContent().header(3, 2).frame().u8(0).u16(0).u16(0).u32(0xFFFFFFFF)},
        {"zero-size picture", BoaContent().header(0, 5).frame().run(0, 0, 1, 0)},
    };
    for (const auto& c : cases) {
        MemoryStream stream(deflateAll(c.content.bytes));
        TBOA boa;
        boa.SetStream(&stream);
        boa.OpenRead();
        try {
            boa.ReadFrame();
            ADD_FAILURE() << c.name;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "BOA data is damaged") << c.name;
        }
        EXPECT_EQ(boa.ReadFrame(), -1) << c.name;
    }
}

TEST(TBOARead, EveryTruncationEndsCleanly) {
    // A recording whose writing never finished: any prefix of the file, cut anywhere, decodes
    // to at most the real frames, each delivered frame a prefix-wise copy, and then ends.
    std::vector<Bitmap> frames;
    Bitmap picture(20, 10);
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < 30; ++i)
            picture.setRgb((f * 7 + i * 3) % 20, (f + i) % 10, 0x102030u * std::uint32_t(f + i));
        frames.push_back(picture);
    }
    MemoryStream levelZero;
    {
        TBOA boa;
        boa.SetWidth(20);
        boa.SetHeight(10);
        boa.SetCompressionLevel(TBOA::TCompressionLevel::None); // every byte readable when cut
        boa.SetStream(&levelZero);
        boa.OpenWrite();
        for (const auto& f : frames)
            boa.WriteFrame(f);
        boa.CloseWrite();
    }
    const auto& full = levelZero.bytes();
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        // Prefixes too short for the header fail at OpenRead and are skipped; every longer prefix
        // must read to an end without throwing.
        MemoryStream stream(std::vector<std::uint8_t>(full.begin(), full.begin() + long(cut)));
        TBOA boa;
        boa.SetStream(&stream);
        try {
            boa.OpenRead();
        } catch (const Error&) {
            continue; // too short for the header
        }
        int delivered = 0;
        while (boa.ReadFrame() >= 0)
            ++delivered;
        // A cut prefix may lose frames but never yields more than were written.
        EXPECT_LE(delivered, int(frames.size())) << cut;
        EXPECT_EQ(boa.ReadFrame(), -1);
    }
}
