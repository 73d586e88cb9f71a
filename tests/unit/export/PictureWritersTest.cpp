#include "export/BmpWriter.h"
#include "export/PhotoExport.h"
#include "export/TGIFImage.h"
#include "export/TJPEGImage.h"
#include "export/TPNGImage.h"
#include "export/TiffWriter.h"

#include "GifFile.h"
#include "support/ScratchDir.h"

#include "core/Error.h"
#include "core/formats/TRPSImage.h"
#include "core/image/BmpReader.h"
#include "core/io/FileStream.h"
#include "core/io/LittleEndian.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <zlib.h>

using namespace tvx;
using tvx::testing::ScratchDir;

namespace {

// A picture whose every pixel differs from its neighbours: a mistake in rows, order or
// channels shows.
Bitmap pattern(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setRgb(x, y,
                     std::uint32_t((x * 37 + y * 11) & 255) << 16 |
                         std::uint32_t((x * 5 + y * 71) & 255) << 8 |
                         std::uint32_t((x ^ y) * 13 & 255));
    return b;
}

// At most 200 colours, in blocks: a quantizer keeps them all.
Bitmap fewColours(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t n = std::uint32_t((x / 3 + (y / 2) * 7) % 200);
            b.setRgb(x, y, (n * 41 & 255) << 16 | (n * 97 & 255) << 8 | (n * 13 & 255));
        }
    return b;
}

std::vector<std::uint8_t> bytesOf(const std::function<void(Stream&)>& write) {
    MemoryStream out;
    write(out);
    return out.bytes();
}

// --- JPEG: the markers say quality 90, baseline, three colour components.

std::uint32_t be16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 8 | p[1];
}

TEST(TJPEGImage, WritesBaselineColourJfifAtQuality90) {
    TJPEGImage jpeg;
    jpeg.Assign(pattern(35, 17));
    MemoryStream out;
    jpeg.SaveToStream(out);
    const auto& b = out.bytes();
    ASSERT_GE(b.size(), 4u);
    EXPECT_EQ(be16(&b[0]), 0xFFD8u);            // SOI
    EXPECT_EQ(be16(&b[b.size() - 2]), 0xFFD9u); // EOI
    std::set<std::uint32_t> markers;
    std::vector<std::uint8_t> luminanceTable;
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF && b[at + 1] != 0xDA) {
        const std::uint32_t marker = be16(&b[at]), length = be16(&b[at + 2]);
        markers.insert(marker);
        const std::uint8_t* body = &b[at + 4];
        if (marker == 0xFFC0) { // SOF0: precision, height, width, components
            EXPECT_EQ(body[0], 8);
            EXPECT_EQ(be16(body + 1), 17u);
            EXPECT_EQ(be16(body + 3), 35u);
            EXPECT_EQ(body[5], 3) << "colour, not greyscale";
        }
        if (marker == 0xFFDB && (body[0] & 0x0F) == 0) // DQT, table 0, 8-bit, zigzag order
            luminanceTable.assign(body + 1, body + 65);
        at += 2 + length;
    }
    EXPECT_TRUE(markers.count(0xFFE0)) << "JFIF APP0";
    EXPECT_TRUE(markers.count(0xFFC0)) << "baseline SOF0";
    EXPECT_FALSE(markers.count(0xFFC2)) << "progressive SOF2";
    // The standard luminance table (ITU T.81 K.1, zigzag order starts 16, 11, 12, 14) scaled to
    // quality 90 by libjpeg's rule: q = (base * 20 + 50) / 100, at least 1.
    ASSERT_EQ(luminanceTable.size(), 64u);
    const int base[4] = {16, 11, 12, 14};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(luminanceTable[std::size_t(i)], std::max(1, (base[i] * 20 + 50) / 100)) << i;
}

// --- PNG: decoded here with zlib and the five row filters of the PNG standard (ISO/IEC 15948).

std::vector<std::uint8_t> decodePng(const std::vector<std::uint8_t>& b, int& width, int& height) {
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(0, std::memcmp(b.data(), signature, 8));
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t length = std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
                                     std::uint32_t(b[at + 2]) << 8 | b[at + 3];
        const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
        const std::uint8_t* data = &b[at + 8];
        if (type == "IHDR") {
            width = int(be16(data + 2));
            height = int(be16(data + 6));
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_EQ(data[9], 2) << "colour type RGB";
            EXPECT_EQ(data[12], 0) << "not interlaced";
        }
        if (type == "IDAT") compressed.insert(compressed.end(), data, data + length);
        at += 12 + length;
    }
    const std::size_t stride = std::size_t(width) * 3;
    std::vector<std::uint8_t> raw((stride + 1) * std::size_t(height));
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())), Z_OK);
    std::vector<std::uint8_t> rgb(stride * std::size_t(height));
    for (std::size_t y = 0; y < std::size_t(height); ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &rgb[y * stride];
        const std::uint8_t* up = y ? &rgb[(y - 1) * stride] : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0, u = up ? up[i] : 0,
                      c = up && i >= 3 ? up[i - 3] : 0;
            int predictor = 0;
            switch (filter) {
            case 1:
                predictor = a;
                break;
            case 2:
                predictor = u;
                break;
            case 3:
                predictor = (a + u) / 2;
                break;
            case 4: {
                const int p = a + u - c, pa = std::abs(p - a), pb = std::abs(p - u),
                          pc = std::abs(p - c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? u : c;
                break;
            }
            }
            row[i] = std::uint8_t(in[i] + predictor);
        }
    }
    return rgb;
}

TEST(TPNGImage, KeepsEveryPixel) {
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {64, 33}, {257, 5}}) {
        const Bitmap picture = pattern(w, h);
        TPNGImage png;
        png.Assign(picture);
        MemoryStream out;
        png.SaveToStream(out);
        int width = 0, height = 0;
        const auto rgb = decodePng(out.bytes(), width, height);
        ASSERT_EQ(width, w);
        ASSERT_EQ(height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p =
                    &rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
                ASSERT_EQ(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2],
                          picture.rgb(x, y))
                    << w << "x" << h << " at " << x << "," << y;
            }
    }
}

// --- TIFF: every field the format table names, read from the directory by hand.

TEST(WriteTiff, WritesBaselineRgbInOneStripAt877Over10Dpi) {
    const Bitmap picture = pattern(5, 3);
    const auto b = bytesOf([&](Stream& out) { writeTiff(picture, out); });
    ASSERT_GE(b.size(), 8u);
    EXPECT_EQ(b[0], 'I');
    EXPECT_EQ(b[1], 'I');
    EXPECT_EQ(le::u16(&b[2]), 42);
    const std::uint32_t ifd = le::u32(&b[4]);
    const std::uint16_t count = le::u16(&b[ifd]);
    std::map<int, std::vector<std::uint32_t>> tags;
    std::string software;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = &b[ifd + 2 + std::size_t(i) * 12];
        const int tag = le::u16(e), type = le::u16(e + 2);
        const std::uint32_t n = le::u32(e + 4);
        std::vector<std::uint32_t> values;
        if (type == 3 && n == 1)
            values = {le::u16(e + 8)};
        else if (type == 3) // SHORTs beyond the entry
            for (std::uint32_t k = 0; k < n; ++k)
                values.push_back(le::u16(&b[le::u32(e + 8) + 2 * k]));
        else if (type == 4 && n == 1)
            values = {le::u32(e + 8)};
        else if (type == 5)
            values = {le::u32(&b[le::u32(e + 8)]), le::u32(&b[le::u32(e + 8) + 4])};
        else if (type == 2)
            software.assign(reinterpret_cast<const char*>(n <= 4 ? e + 8 : &b[le::u32(e + 8)]),
                            n - 1);
        tags[tag] = values;
    }
    EXPECT_EQ(tags[256], std::vector<std::uint32_t>{5});         // ImageWidth
    EXPECT_EQ(tags[257], std::vector<std::uint32_t>{3});         // ImageLength
    EXPECT_EQ(tags[258], (std::vector<std::uint32_t>{8, 8, 8})); // BitsPerSample
    EXPECT_EQ(tags[259], std::vector<std::uint32_t>{1});         // Compression: none
    EXPECT_EQ(tags[262], std::vector<std::uint32_t>{2});         // Photometric: RGB
    EXPECT_EQ(tags[274], std::vector<std::uint32_t>{1});         // Orientation: top left
    EXPECT_EQ(tags[277], std::vector<std::uint32_t>{3});         // SamplesPerPixel
    EXPECT_EQ(tags[278], std::vector<std::uint32_t>{3});         // RowsPerStrip: all
    EXPECT_EQ(tags[279], std::vector<std::uint32_t>{45});        // StripByteCounts: one strip
    EXPECT_EQ(tags[282], (std::vector<std::uint32_t>{877, 10})); // XResolution
    EXPECT_EQ(tags[283], (std::vector<std::uint32_t>{877, 10})); // YResolution
    EXPECT_EQ(tags[284], std::vector<std::uint32_t>{1});         // PlanarConfiguration
    EXPECT_EQ(tags[296], std::vector<std::uint32_t>{2});         // ResolutionUnit: inch
    EXPECT_EQ(software, TiffSoftwareText());
    ASSERT_EQ(tags[273].size(), 1u); // StripOffsets
    const std::uint8_t* strip = &b[tags[273][0]];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x, strip += 3)
            ASSERT_EQ(std::uint32_t(strip[0]) << 16 | std::uint32_t(strip[1]) << 8 | strip[2],
                      picture.rgb(x, y))
                << x << "," << y;
}

// --- GIF still: one image, a global palette, no extensions, no dithering.

TEST(TGIFImage, KeepsAFewColoursExactlyInOneImage) {
    const Bitmap picture = fewColours(40, 30);
    TGIFImage gif;
    gif.Assign(picture);
    MemoryStream out;
    gif.SaveToStream(out);
    const auto file = tvx::testing::ParseGif(out.bytes());
    EXPECT_EQ(file.width, 40);
    EXPECT_EQ(file.height, 30);
    EXPECT_EQ(file.loopExtensions, 0);
    ASSERT_EQ(file.frames.size(), 1u);
    const auto& frame = file.frames[0];
    EXPECT_FALSE(frame.hasControl) << "no transparency, no delay";
    EXPECT_FALSE(frame.localPalette);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(frame.palette[frame.indices[std::size_t(y * 40 + x)]], picture.rgb(x, y));
}

TEST(TGIFImage, ReducesManyColoursWithoutDithering) {
    // A smooth gradient of 4096 colours: without dithering every pixel of one colour gets the
    // same entry; with error diffusion neighbours of one colour would differ.
    Bitmap picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setRgb(x, y, std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8 | 0x80);
    Bitmap doubled(128, 64); // each colour twice, side by side
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            doubled.setRgb(x, y, picture.rgb(x / 2, y));
    MemoryStream out;
    writeGif(doubled, out);
    const auto file = tvx::testing::ParseGif(out.bytes());
    ASSERT_EQ(file.frames.size(), 1u);
    EXPECT_LE(file.globalPalette.size(), 256u);
    const auto& indices = file.frames[0].indices;
    for (std::size_t i = 0; i < indices.size(); i += 2)
        ASSERT_EQ(indices[i], indices[i + 1]) << "pixel " << i;
}

// --- What every writer shares.

// A stream that takes limit bytes and then refuses, as a full disk does.
class FullStream : public MemoryStream {
public:
    explicit FullStream(std::size_t limit) : m_limit(limit) {}
    std::size_t write(const void* buffer, std::size_t count) override {
        const std::size_t room = m_limit > size_t(size()) ? m_limit - size_t(size()) : 0;
        return MemoryStream::write(buffer, std::min(count, room));
    }

private:
    std::size_t m_limit;
};

using Writer = std::function<void(const Bitmap&, Stream&)>;
const std::pair<const char*, Writer> writers[] = {
    {"bmp", [](const Bitmap& b, Stream& s) { writeBmp(b, s); }},
    {"jpeg", [](const Bitmap& b, Stream& s) { writeJpeg(b, s); }},
    {"png", [](const Bitmap& b, Stream& s) { writePng(b, s); }},
    {"tiff", [](const Bitmap& b, Stream& s) { writeTiff(b, s); }},
    {"gif", [](const Bitmap& b, Stream& s) { writeGif(b, s); }},
};

TEST(PictureWriters, PassOnTheStreamsRefusalAndRefuseEmptyPictures) {
    const Bitmap picture = pattern(300, 200);
    for (const auto& [name, write] : writers) {
        MemoryStream whole;
        write(picture, whole);
        for (std::size_t limit : {std::size_t(0), std::size_t(10), whole.bytes().size() / 2,
                                  whole.bytes().size() - 1}) {
            FullStream full(limit);
            EXPECT_THROW(write(picture, full), StreamWriteError) << name << " limit " << limit;
        }
        MemoryStream out;
        EXPECT_THROW(write(Bitmap(0, 3), out), Error) << name;
    }
}

TEST(PictureWriters, ReportProgressFromStartToEnd) {
    const Bitmap picture = pattern(50, 120);
    const std::pair<const char*, std::function<void(const TProgressEvent&, Stream&)>> cases[] = {
        {"jpeg", [&](const TProgressEvent& p, Stream& s) { writeJpeg(picture, s, 90, p); }},
        {"png", [&](const TProgressEvent& p, Stream& s) { writePng(picture, s, p); }},
        {"gif", [&](const TProgressEvent& p, Stream& s) { writeGif(picture, s, p); }},
    };
    for (const auto& [name, write] : cases) {
        std::vector<GraphicProgress> reports;
        MemoryStream out;
        write([&](const GraphicProgress& p) { reports.push_back(p); }, out);
        ASSERT_GE(reports.size(), 3u) << name;
        EXPECT_EQ(reports.front().stage, TProgressStage::Starting) << name;
        EXPECT_EQ(reports.front().percent, 0) << name;
        EXPECT_EQ(reports.back().stage, TProgressStage::Ending) << name;
        EXPECT_EQ(reports.back().percent, 100) << name;
        for (std::size_t i = 1; i < reports.size(); ++i)
            EXPECT_GE(reports[i].percent, reports[i - 1].percent) << name;
    }
}

TEST(WritePhoto, WritesTheFormatAskedForWhateverTheName) {
    ScratchDir dir;
    const Bitmap picture = fewColours(9, 7);
    const std::pair<PhotoFormat, std::string> magic[] = {
        {PhotoFormat::Bitmap, "BM"}, {PhotoFormat::Jpeg, "\xFF\xD8"}, {PhotoFormat::Gif, "GIF8"},
        {PhotoFormat::Tiff, "II*"},  {PhotoFormat::Png, "\x89PNG"},
    };
    for (const auto& [format, start] : magic) {
        // A GIF written to a.jpg is a GIF: the format, not the name, decides.
        WritePhoto(format, picture, dir / "a.jpg");
        EXPECT_EQ(dir.read("a.jpg").substr(0, start.size()), start) << int(format);
    }
    WritePhoto(PhotoFormat::Rps, picture, dir / "p.rps");
    FileStream file(dir / "p.rps", FileStream::Mode::OpenRead);
    TRPSImage rps;
    rps.LoadFromStream(file);
    EXPECT_EQ(rps.Bitmap(), picture);
    WritePhoto(PhotoFormat::Bitmap, picture, dir / "p.bmp");
    EXPECT_EQ(loadBmp(dir / "p.bmp"), picture);
}

TEST(WritePhoto, LeavesTheOldFileWhenWritingFails) {
    ScratchDir dir;
    const std::string old = dir.write("keep.png", "old content");
    EXPECT_THROW(WritePhoto(PhotoFormat::Png, Bitmap(0, 0), old), Error);
    EXPECT_EQ(dir.read("keep.png"), "old content");
    EXPECT_THROW(WritePhoto(PhotoFormat::Jpeg, pattern(2, 2), dir / "no/such/dir.jpg"), Error);
}

TEST(PhotoNames, FollowTheTargetNameRule) {
    struct Case {
        std::string chosen, extension, expected;
    } cases[] = {
        {"a", ".jpg", "a.jpg"},
        {"a.", ".jpg", "a."},       // a lone dot is an extension
        {"a.jpg", ".gif", "a.jpg"}, // a typed extension stays, whatever the format
        {"dir.x/name", ".png", "dir.x/name.png"},
        {"/tmp/.hidden", ".bmp", "/tmp/.hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.chosen, c.extension), c.expected) << c.chosen;
    EXPECT_EQ(PhotoExtensions(PhotoFormat::Tiff), ".tif");
    EXPECT_EQ(PhotoFormatOfExtension(".TIFF"), PhotoFormat::Tiff);
    EXPECT_EQ(PhotoFormatOfExtension(".jpeg"), PhotoFormat::Jpeg);
    EXPECT_EQ(PhotoFormatOfExtension(".txt"), std::nullopt);
    EXPECT_EQ(WithoutExtension("clip.jpg"), "clip");
    EXPECT_EQ(WithoutExtension("dir.d/clip"), "dir.d/clip");
}

} // namespace
