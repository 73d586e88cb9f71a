#include "export/VideoExport.h"

#include "GifFile.h"
#include "support/ScratchDir.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tvx;
using tvx::testing::ScratchDir;

namespace {

// A BOA video of frames in which a block moves over a still background.
std::string makeBoa(const ScratchDir& dir, const std::string& name, int frames,
                    std::int32_t interval = 100) {
    FileStream file(dir / name, FileStream::Mode::Create);
    TBOA boa;
    boa.SetWidth(24);
    boa.SetHeight(16);
    boa.SetInterval(interval);
    boa.SetStream(&file);
    boa.OpenWrite();
    Bitmap picture(24, 16);
    for (int k = 0; k < frames; ++k) {
        picture.fillRgb(0xE0E0E0);
        for (int y = 4; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                picture.setRgb(k + x, y, 0x2050A0);
        boa.WriteFrame(picture);
    }
    boa.CloseWrite();
    return dir / name;
}

ExportProgress cancelAfter(std::int32_t frames, std::vector<std::int32_t>& seen) {
    ExportProgress progress;
    progress.OnFrame = [&seen](std::int32_t done) { seen.push_back(done); };
    progress.Cancelled = [&seen, frames] { return std::int32_t(seen.size()) >= frames; };
    return progress;
}

TEST(VideoExport, NamesFollowTheFormatTable) {
    struct Case {
        VideoFormat format;
        std::string chosen, expected;
    } cases[] = {
        {VideoFormat::Boa, "a", "a.boa"},
        {VideoFormat::Avi, "a", "a.avi"},
        {VideoFormat::GifAnimation, "a.x", "a.x"},
        {VideoFormat::JpegSequence, "clip.jpg", "clip"},
        {VideoFormat::JpegSequence, "clip", "clip"},
        {VideoFormat::JpegSequence, "dir.d/clip", "dir.d/clip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoTargetName(c.format, c.chosen), c.expected) << c.chosen;
    EXPECT_EQ(JpegFrameName("/a/clip", 0), "/a/clip00000000.jpg");
    EXPECT_EQ(JpegFrameName("clip", 12345678), "clip12345678.jpg");
}

TEST(VideoExport, JpegFramesOnePerFrameAndACancelKeepsThoseWritten) {
    ScratchDir dir;
    const std::string boa = makeBoa(dir, "v.boa", 5);
    EXPECT_EQ(CountBoaFrames(boa), 5);
    std::vector<std::int32_t> seen;
    EXPECT_EQ(ExportBoaToJpegFrames(boa, dir / "clip", cancelAfter(100, seen)), ExportResult::Done);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(dir.read(JpegFrameName("clip", k)).substr(0, 2), "\xFF\xD8");
    EXPECT_FALSE(dir.exists(JpegFrameName("clip", 5)));

    seen.clear();
    EXPECT_EQ(ExportBoaToJpegFrames(boa, dir / "part", cancelAfter(2, seen)),
              ExportResult::Cancelled);
    EXPECT_TRUE(dir.exists("part00000000.jpg"));
    EXPECT_TRUE(dir.exists("part00000001.jpg"));
    EXPECT_FALSE(dir.exists("part00000002.jpg"));
}

TEST(VideoExport, ACancelledAviOrGifLeavesNoFileAndTheOldOneAsItWas) {
    ScratchDir dir;
    const std::string boa = makeBoa(dir, "v.boa", 6);
    dir.write("old.avi", "old avi");
    dir.write("old.gif", "old gif");
    std::vector<std::int32_t> seen;
    AviExportOptions options;
    options.settings.ShowDialog = false;
    EXPECT_EQ(ExportBoaToAvi(boa, dir / "old.avi", options, cancelAfter(3, seen)),
              ExportResult::Cancelled);
    seen.clear();
    EXPECT_EQ(ExportBoaToGif(boa, dir / "old.gif", std::nullopt, cancelAfter(3, seen)),
              ExportResult::Cancelled);
    EXPECT_EQ(dir.read("old.avi"), "old avi");
    EXPECT_EQ(dir.read("old.gif"), "old gif");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 3) << "temporary files left behind";
}

TEST(VideoExport, AviHasOneFramePerVideoFrameAtItsInterval) {
    ScratchDir dir;
    const std::string boa = makeBoa(dir, "v.boa", 4, 250);
    AviExportOptions options;
    options.settings.ShowDialog = false;
    options.settings.Encoder = "zmbv";
    EXPECT_EQ(ExportBoaToAvi(boa, dir / "v.avi", options), ExportResult::Done);
    const std::string avi = dir.read("v.avi");
    const std::size_t strh = avi.find("strh");
    ASSERT_NE(strh, std::string::npos);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&avi[strh + 8]);
    EXPECT_EQ(p[20] | p[21] << 8, 250) << "scale";
    EXPECT_EQ(p[24] | p[25] << 8, 1000) << "rate";
    EXPECT_EQ(p[32], 4) << "length in frames";
}

TEST(VideoExport, GifWithTransparencyPaintsOnlyWhatChanged) {
    ScratchDir dir;
    const std::string boa = makeBoa(dir, "v.boa", 3, 55);
    EXPECT_EQ(ExportBoaToGif(boa, dir / "t.gif", RGB(255, 0, 255)), ExportResult::Done);
    const std::string bytes = dir.read("t.gif");
    const auto gif = tvx::testing::ParseGif(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(gif.frames[0].delay, 5);
    EXPECT_EQ(gif.frames[0].transparentIndex, -1);
    // The block moved one pixel: the changes are its old left column and its new right one.
    const auto& f = gif.frames[1];
    EXPECT_EQ(f.left, 0);
    EXPECT_EQ(f.width, 5);
    EXPECT_EQ(f.top, 4);
    EXPECT_EQ(f.height, 4);
    ASSERT_GE(f.transparentIndex, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(f.indices[std::size_t(y * 5 + x)] == f.transparentIndex, x > 0 && x < 4)
                << x << "," << y;
}

TEST(VideoExport, ACopyIsByteForByte) {
    ScratchDir dir;
    const std::string boa = makeBoa(dir, "v.boa", 2);
    ExportBoaCopy(boa, dir / "copy.boa");
    EXPECT_EQ(dir.read("copy.boa"), dir.read("v.boa"));
    EXPECT_THROW(ExportBoaCopy(dir / "none.boa", dir / "x.boa"), Error);
    EXPECT_FALSE(dir.exists("x.boa"));
}

} // namespace
