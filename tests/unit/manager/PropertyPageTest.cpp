// The properties window's texts, from plain facts and from real files made by our own writers.

#include "manager/properties/PropertyPage.h"

#include "core/formats/TBOA.h"
#include "core/formats/TWave.h"
#include "core/io/FileStream.h"
#include "support/BoaContent.h"
#include "support/ScratchDir.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace tvx;
using namespace tvx::manager;
using tvx::testing::BoaContent;
using tvx::testing::ScratchDir;

namespace {

std::vector<QString> rowsOf(std::initializer_list<const char*> texts) {
    std::vector<QString> rows;
    for (const char* t : texts)
        rows.push_back(QString::fromUtf8(t));
    return rows;
}

void writeVideo(const std::string& path, int width, int height, std::int32_t interval, int frames) {
    FileStream file(path, FileStream::Mode::Create);
    TBOA boa;
    boa.SetWidth(std::uint16_t(width));
    boa.SetHeight(std::uint16_t(height));
    boa.SetInterval(interval);
    boa.SetStream(&file);
    boa.OpenWrite();
    Bitmap frame(width, height);
    for (int k = 0; k < frames; ++k) {
        frame.setRgb(k % width, 0, 0x102030u + std::uint32_t(k));
        boa.WriteFrame(frame);
    }
    boa.CloseWrite();
}

TWaveFormat pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    TWaveFormat f;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = std::uint16_t(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

void writeWave(const std::string& path, const TWaveFormat& format, std::size_t dataBytes) {
    const std::vector<std::uint8_t> data(dataBytes, 0x10);
    TWave::FromPcm(format, data.data(), data.size()).SaveToFile(path);
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FileStream file(path, FileStream::Mode::Create);
    file.writeBuffer(bytes.data(), bytes.size());
}

FileSelection selectionOf(const ScratchDir& dir, FileKind kind, QStringList names) {
    return {QString::fromStdString(dir.path()), kind, std::move(names)};
}

} // namespace

TEST(PropertyPage, SizeLines) {
    const struct {
        std::int64_t bytes;
        char separator;
        const char* line;
    } cases[] = {
        {1024, '.', "File Size: 1024 Bytes (1,024 bytes)"},
        {1025, '.', "File Size: 1.00 KB (1,025 bytes)"},
        {1048576, '.', "File Size: 1024.00 KB (1,048,576 bytes)"},
        {1048577, '.', "File Size: 1.00 MB (1,048,577 bytes)"},
        {1048577, ',', "File Size: 1,00 MB (1,048,577 bytes)"},
        {1000005, '.', "File Size: 976.57 KB (1,000,005 bytes)"},
        // 2 GiB and more: the count stays 64-bit to the end.
        {5368709120, '.', "File Size: 5120.00 MB (5,368,709,120 bytes)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeLine(c.bytes, c.separator).toStdString(), c.line) << c.bytes;
    EXPECT_EQ(TotalSizeLine(900).toStdString(), "Total Size: 900 Bytes (900 bytes)");
}

TEST(PropertyPage, VideoMeasures) {
    const struct {
        VideoFacts video;
        std::vector<QString> rows;
    } cases[] = {
        {{400, 84, 100, 1234},
         rowsOf({"Width: 400 pixels", "Height: 84 pixels", "Frame Rate: 100 milliseconds",
                 "Number of Frames: 1234", "Duration: 02:03"})},
        {{1920, 1080, 40, 0},
         rowsOf({"Width: 1920 pixels", "Height: 1080 pixels", "Frame Rate: 40 milliseconds",
                 "Number of Frames: 0", "Duration: 00:00"})},
        // 2^31 frames of 2^31 ms: minutes in full, no overflow.
        {{1, 1, 2147483647, 2147483647},
         rowsOf({"Width: 1 pixels", "Height: 1 pixels", "Frame Rate: 2147483647 milliseconds",
                 "Number of Frames: 2147483647", "Duration: 76861433568873:40"})},
        // A damaged header's negative interval is shown, but lasts nothing.
        {{8, 8, -500, 10},
         rowsOf({"Width: 8 pixels", "Height: 8 pixels", "Frame Rate: -500 milliseconds",
                 "Number of Frames: 10", "Duration: 00:00"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoMeasureRows(c.video), c.rows) << c.video.frames;
}

TEST(PropertyPage, SoundMeasures) {
    TWaveFormat zeroRate = pcm(2, 0, 16);
    zeroRate.avgBytesPerSec = 0; // a damaged header: no division by it
    const struct {
        TWaveFormat format;
        std::uint64_t dataBytes;
        std::vector<QString> rows;
    } cases[] = {
        {pcm(2, 44100, 16), 176400ull * 61 + 88200,
         rowsOf({"Duration: 01:01", "Audio Format: PCM", "Bit Rate: 1411 kbps",
                 "Audio Sample Size: 16 bit", "Audio sample Rate: 44.100 kHz",
                 "Chansels: 2 (Stereo)"})},
        {pcm(1, 11025, 8), 11025ull * 3600 * 2,
         rowsOf({"Duration: 120:00", "Audio Format: PCM", "Bit Rate: 88 kbps",
                 "Audio Sample Size: 8 bit", "Audio sample Rate: 11.025 kHz",
                 "Chansels: 1 (Mono)"})},
        // 999.5 ms rounds to a whole second before the seconds are taken.
        {pcm(1, 8000, 16), 15992,
         rowsOf({"Duration: 00:01", "Audio Format: PCM", "Bit Rate: 128 kbps",
                 "Audio Sample Size: 16 bit", "Audio sample Rate: 8.000 kHz",
                 "Chansels: 1 (Mono)"})},
        {pcm(6, 48000, 24), 0,
         rowsOf({"Duration: 00:00", "Audio Format: PCM", "Bit Rate: 6912 kbps",
                 "Audio Sample Size: 24 bit", "Audio sample Rate: 48.000 kHz",
                 "Chansels: 6 (Stereo)"})},
        {zeroRate, 1000,
         rowsOf({"Duration: 00:00", "Audio Format: PCM", "Bit Rate: 0 kbps",
                 "Audio Sample Size: 16 bit", "Audio sample Rate: 0.000 kHz",
                 "Chansels: 2 (Stereo)"})},
    };
    for (const auto& c : cases) {
        TWaveHeader header;
        header.format = c.format;
        header.dataSize = c.dataBytes;
        EXPECT_EQ(SoundMeasureRows(header), c.rows) << c.format.samplesPerSec;
    }
    TWaveHeader header;
    header.format = pcm(2, 22050, 16);
    EXPECT_EQ(SoundMeasureRows(header, ',').at(4).toStdString(), "Audio sample Rate: 22,050 kHz");
}

TEST(PropertyPage, OneFileOfEachKind) {
    ScratchDir dir;
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(QString::fromStdString(dir / "2007-03-05,14-07-55.bmp"), "BMP"));
    writeVideo(dir / "2007-03-05,14-07-55.boa", 16, 12, 100, 1234);
    writeWave(dir / "2007-03-05,14-07-55.wav", pcm(2, 44100, 16), 176400 * 3);

    const PropertyPage bmp =
        DescribeSelection(selectionOf(dir, FileKind::Photo, {"2007-03-05,14-07-55.bmp"}));
    EXPECT_EQ(bmp.panel, PropertyPanel::BMP);
    const auto bmpSize = QFileInfo(QString::fromStdString(dir / "2007-03-05,14-07-55.bmp")).size();
    EXPECT_EQ(bmp.rows,
              (std::vector<QString>{"File Name: 2007-03-05,14-07-55.bmp", "File Type: Bitmap Image",
                                    SizeLine(bmpSize), "Width: 40 pixels", "Height: 30 pixels"}));
    EXPECT_TRUE(bmp.error.isEmpty()) << bmp.error.toStdString();

    const PropertyPage boa =
        DescribeSelection(selectionOf(dir, FileKind::Video, {"2007-03-05,14-07-55.boa"}));
    EXPECT_EQ(boa.panel, PropertyPanel::BOAP);
    const auto boaSize = QFileInfo(QString::fromStdString(dir / "2007-03-05,14-07-55.boa")).size();
    EXPECT_EQ(boa.rows, (std::vector<QString>{"File Name: 2007-03-05,14-07-55.boa",
                                              "File Type: Bitmaps Optimized Animation",
                                              SizeLine(boaSize), "Width: 16 pixels",
                                              "Height: 12 pixels", "Frame Rate: 100 milliseconds",
                                              "Number of Frames: 1234", "Duration: 02:03"}));
    EXPECT_TRUE(boa.error.isEmpty()) << boa.error.toStdString();

    const PropertyPage wav =
        DescribeSelection(selectionOf(dir, FileKind::Sound, {"2007-03-05,14-07-55.wav"}));
    EXPECT_EQ(wav.panel, PropertyPanel::WAV);
    EXPECT_EQ(wav.rows, (std::vector<QString>{
                            "File Name: 2007-03-05,14-07-55.wav", "File Type: Wave Sound",
                            // 44 bytes of header before the data
                            "File Size: 516.84 KB (529,244 bytes)", "Duration: 00:03",
                            "Audio Format: PCM", "Bit Rate: 1411 kbps", "Audio Sample Size: 16 bit",
                            "Audio sample Rate: 44.100 kHz", "Chansels: 2 (Stereo)"}));
    EXPECT_TRUE(wav.error.isEmpty()) << wav.error.toStdString();
}

TEST(PropertyPage, SeveralFilesShowTheirTotal) {
    ScratchDir dir;
    dir.write("a.boa", std::string(400, 'a'));
    dir.write("b.boa", std::string(500, 'b'));
    dir.write("c.boa", std::string(2000000, 'c'));
    const struct {
        FileKind kind;
        QStringList names;
        std::vector<QString> rows;
    } cases[] = {
        {FileKind::Video,
         {"a.boa", "b.boa"},
         {"2 files selected", "Files Type: Bitmaps Optimized Animations",
          "Total Size: 900 Bytes (900 bytes)"}},
        {FileKind::Photo,
         {"c.boa", "a.boa", "b.boa"},
         {"3 files selected", "Files Type: Bitmap Images",
          "Total Size: 1.91 MB (2,000,900 bytes)"}},
        {FileKind::Sound,
         {"b.boa", "b.boa"},
         {"2 files selected", "Files Type: Wave Sounds", "Total Size: 1000 Bytes (1,000 bytes)"}},
    };
    for (const auto& c : cases) {
        const PropertyPage page = DescribeSelection(selectionOf(dir, c.kind, c.names));
        EXPECT_EQ(page.panel, PropertyPanel::Multi);
        EXPECT_EQ(page.rows, c.rows);
        EXPECT_TRUE(page.error.isEmpty());
    }
}

TEST(PropertyPage, ReadingErrorsLeaveTheRowsReadBefore) {
    ScratchDir dir;
    dir.write("garbage.boa", "This is not even zlib data");
    writeBytes(dir / "notboa.boa", BoaContent().text("An animation of another kind").compressed());
    dir.write("empty.wav", "");
    dir.write("short.bmp", "BM\x10\x00");
    // A header a reader accepts, then data that is no zlib data any more.
    std::vector<std::uint8_t> cut = BoaContent().header(64, 48, 1, "", 80).frame().compressed();
    cut.resize(cut.size() - 4);
    cut.insert(cut.end(), 64, 0xA5);
    BoaContent frames;
    frames.header(64, 48, 1, "", 80).frame().run(0, 0, 5, 0x112233);
    for (int k = 0; k < 2000; ++k)
        frames.frame().run(std::uint16_t(k % 60), 1, 3, std::uint32_t(k));
    std::vector<std::uint8_t> damaged = frames.compressed();
    for (std::size_t i = damaged.size() / 2; i < damaged.size(); ++i)
        damaged[i] = std::uint8_t(damaged[i] ^ 0x5A);
    writeBytes(dir / "damaged.boa", damaged);

    const struct {
        FileKind kind;
        QStringList names;
        std::size_t filledRows; // the rows before the error, fixed ones counted
        const char* error;      // how the error begins
    } cases[] = {
        {FileKind::Video, {"missing.boa"}, 2, "Cannot open file "},
        {FileKind::Video, {"notboa.boa"}, 3, "Data is not BOA"},
        {FileKind::Video, {"garbage.boa"}, 3, "Error"}, // the zlib layer speaks first
        {FileKind::Video, {"damaged.boa"}, 6, ""},      // width, height and rate from the header
        {FileKind::Sound, {"empty.wav"}, 3, "Invalid wave file"},
        {FileKind::Photo, {"short.bmp"}, 3, ""},
        {FileKind::Photo, {"missing.bmp"}, 2, "Cannot open file "},
        {FileKind::Photo, {"notboa.boa", "missing.bmp"}, 2, "Cannot open file "},
    };
    for (const auto& c : cases) {
        const PropertyPage page = DescribeSelection(selectionOf(dir, c.kind, c.names));
        const std::string name = c.names.join(' ').toStdString();
        EXPECT_EQ(page.error.toStdString().rfind(c.error, 0), 0u)
            << name << ": " << page.error.toStdString();
        EXPECT_FALSE(page.error.isEmpty()) << name;
        ASSERT_EQ(page.rows.size(), std::size_t(PanelRowCount(page.panel))) << name;
        for (std::size_t row = 0; row < page.rows.size(); ++row) {
            // The sound's fixed "Audio Format: PCM" is the form's own caption.
            const bool fixed = page.panel == PropertyPanel::WAV && row == 4;
            EXPECT_EQ(page.rows[row].isEmpty(), row >= c.filledRows && !fixed)
                << name << " row " << row << ": " << page.rows[row].toStdString();
        }
    }
}
