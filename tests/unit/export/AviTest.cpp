/*
 * Checks the AVI export: the encoder list and lookup by four-character code, the header and frame
 * chunks that TAVICompressor writes, byte-identical output for any thread count, the DIB layout of
 * uncompressed frames, the errors and cleanup on failure, abort and destruction, the codec chooser
 * callback, and the read errors of MergeAudioIntoAvi. The helpers build reproducible frames and
 * settings. writeAvi runs a whole Open, WriteFrame and Close sequence and returns the bytes on
 * disk. videoChunks pulls the frame chunks back out of those bytes, so each test checks the
 * written file itself.
 */
#include "export/AviCodecs.h"
#include "export/AviHeader.h"
#include "export/MergeAudioIntoAvi.h"
#include "export/TAVICompressor.h"

#include "support/ScratchDir.h"

#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/io/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tvx;
using tvx::testing::ScratchDir;

namespace {

// Each channel is its own function of x, y and the frame number k, masked to 8 bits, so every k
// gives a different but reproducible picture; at x=1, y=0, k=1 red is (9+17)&255=26, green is 3
// and blue is (1+29)=30.
Bitmap frame(int width, int height, int k) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setRgb(x, y,
                     std::uint32_t((x * 9 + k * 17) & 255) << 16 |
                         std::uint32_t((y * 7 + k * 3) & 255) << 8 |
                         std::uint32_t(((x ^ y) + k * 29) & 255));
    return b;
}

// KeyFrameEvery 1 asks for a key frame on every frame. ShowDialog is cleared here, and only the
// chooser test turns it back on.
TAVISettings settingsFor(int width, int height, std::uint32_t frameTime, int threads) {
    TAVISettings s = InitAVISettings();
    s.Width = width;
    s.Height = height;
    s.FrameTime = frameTime;
    s.KeyFrameEvery = 1;
    s.ShowDialog = false;
    s.Threads = threads;
    return s;
}

// Open and Close both return 0 on success. After Close the compressor is no longer open and still
// reports how many frames it wrote. EXPECT is used instead of ASSERT because a gtest ASSERT can
// only return from a void function.
std::string writeAvi(const ScratchDir& dir, const std::string& name, const TAVISettings& s,
                     int frames) {
    TAVICompressor avi;
    EXPECT_EQ(avi.Open(dir / name, s), 0);
    for (int k = 0; k < frames; ++k)
        avi.WriteFrame(frame(s.Width, s.Height, k));
    EXPECT_EQ(avi.Close(), 0);
    EXPECT_EQ(avi.FramesWritten(), frames);
    EXPECT_FALSE(avi.IsOpen());
    return dir.read(name);
}

// The data of every "00dc"/"00db" chunk of the "movi" list, in order.
std::vector<std::string> videoChunks(const std::string& avi) {
    std::vector<std::string> chunks;
    const std::size_t movi = avi.find("movi");
    // Each chunk after the "movi" list type is a 4-byte id, a little-endian 32-bit size and the
    // data, and the walk stops when fewer than 8 bytes remain for a header.
    for (std::size_t at = movi + 4; at + 8 <= avi.size();) {
        const std::string id = avi.substr(at, 4);
        const std::uint32_t size = le::u32(reinterpret_cast<const std::uint8_t*>(&avi[at + 4]));
        // These ids begin structures that follow the frame data, so the walk ends there and
        // collects no chunks from them.
        if (id == "idx1" || id == "RIFF" || id == "LIST" || id == "ix00") break;
        if (id == "00dc" || id == "00db") chunks.push_back(avi.substr(at + 8, size));
        // Odd-sized data is padded to an even length: a chunk of 9 bytes moves the position on by
        // 8 + 9 + 1 = 18.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

// The first six names must come in exactly this order, with cinepak and its code CVID first.
TEST(AviEncoders, OfferCinepakFirstThenTheCommonOnes) {
    const auto& encoders = AviEncoders();
    ASSERT_FALSE(encoders.empty());
    EXPECT_EQ(encoders[0].name, "cinepak");
    EXPECT_EQ(encoders[0].fourCC, "CVID");
    std::vector<std::string> names;
    for (const auto& e : encoders)
        names.push_back(e.name);
    const std::vector<std::string> common = {"cinepak", "zmbv",    "mjpeg",
                                             "mpeg4",   "libx264", "rawvideo"};
    ASSERT_GE(names.size(), common.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), common);
    // The lookup ignores case, because "cvid" finds CVID. "DIB " maps to the uncompressed encoder,
    // and an unknown code gives an empty result.
    EXPECT_EQ(FindAviEncoderByFourCC("cvid")->name, "cinepak");
    EXPECT_EQ(FindAviEncoderByFourCC("DIB ")->name, UncompressedAviEncoder);
    EXPECT_FALSE(FindAviEncoderByFourCC("QQQQ"));
}

// A frame time of 55 ms is stored as Scale 55 over Rate 1000, that is 1000/55 ≈ 18.2 frames per
// second, together with the default quality of 5000.
TEST(TAVICompressor, WritesScaleFrameTimeRateThousandAndTheCodecCode) {
    ScratchDir dir;
    writeAvi(dir, "a.avi", settingsFor(32, 24, 55, 1), 3);
    FileStream file(dir / "a.avi", FileStream::Mode::OpenRead);
    const auto header = ReadAviVideoHeader(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Scale, 55u);
    EXPECT_EQ(header->Rate, 1000u);
    EXPECT_EQ(header->Quality, 5000u);
    const std::string bytes = dir.read("a.avi");
    const std::size_t strh = bytes.find("strh");
    // The strh data starts 8 bytes after its id (id plus size): first the stream type "vids", then
    // the handler code.
    EXPECT_EQ(bytes.substr(strh + 8, 8), "vidsCVID");
    EXPECT_EQ(videoChunks(bytes).size(), 3u);
}

// For both encoders, nine frames compressed on three threads must give the same file as on one
// thread, so frames reach the file in the order they were given. The same two file names are
// written again on each pass.
TEST(TAVICompressor, FramesOnSeveralThreadsGiveTheBytesOfOne) {
    ScratchDir dir;
    for (const char* encoder : {"cinepak", "zmbv"}) {
        TAVISettings one = settingsFor(64, 48, 100, 1);
        one.Encoder = encoder;
        TAVISettings three = one;
        three.Threads = 3;
        const std::string a = writeAvi(dir, "one.avi", one, 9);
        const std::string b = writeAvi(dir, "three.avi", three, 9);
        EXPECT_EQ(videoChunks(a).size(), 9u) << encoder;
        EXPECT_TRUE(a == b) << encoder;
    }
}

// A row 3 pixels wide takes 9 bytes and is padded with 3 zero bytes to 12. The rows are stored
// bottom-up, so y=1 comes first. chunks[1] holds frame k=1.
TEST(TAVICompressor, UncompressedFramesAreDibRowsBottomUpPaddedToFourBytes) {
    ScratchDir dir;
    TAVISettings s = settingsFor(3, 2, 100, 1);
    s.Compress = false;
    const auto chunks = videoChunks(writeAvi(dir, "raw.avi", s, 2));
    ASSERT_EQ(chunks.size(), 2u);
    const Bitmap f1 = frame(3, 2, 1);
    std::string expected;
    for (int y = 1; y >= 0; --y)
        expected += std::string(reinterpret_cast<const char*>(f1.row(y)), 9) + std::string(3, '\0');
    EXPECT_EQ(chunks[1], expected);
}

// Each case must throw an Error whose message starts with the given text, leave the compressor
// closed and leave no x.avi behind.
TEST(TAVICompressor, FailuresSayWhatFailedAndLeaveNoFile) {
    ScratchDir dir;
    struct Case {
        const char* what;
        std::string path;
        TAVISettings settings;
        std::string text;
    } cases[] = {
        {"unknown encoder", dir / "x.avi",
         [] {
             auto s = settingsFor(8, 8, 100, 1);
             s.Encoder = "nosuch";
             return s;
         }(),
         "This system has no video encoder \"nosuch\""},
        {"unknown code", dir / "x.avi",
         [] {
             auto s = settingsFor(8, 8, 100, 1);
             s.Codec = "QQQQ";
             return s;
         }(),
         "This system has no video encoder for the codec \"QQQQ\""},
        {"no frame time", dir / "x.avi", settingsFor(8, 8, 0, 1),
         "The frame time of a video must be at least 1 ms"},
        {"no picture", dir / "x.avi", settingsFor(0, 8, 100, 1),
         "The video has no picture to compress"},
        {"no folder", dir / "none/x.avi", settingsFor(8, 8, 100, 1), "Cannot write file"},
    };
    for (const auto& c : cases) {
        TAVICompressor avi;
        try {
            avi.Open(c.path, c.settings);
            // Reached only when Open returns without throwing.
            ADD_FAILURE() << c.what << ": opened";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.text.size()), c.text) << c.what;
        }
        EXPECT_FALSE(avi.IsOpen());
        EXPECT_FALSE(dir.exists("x.avi")) << c.what;
    }
    // Open succeeds here, but a frame one pixel wider than the settings must throw and close the
    // compressor.
    TAVICompressor avi;
    avi.Open(dir / "x.avi", settingsFor(8, 8, 100, 1));
    EXPECT_THROW(avi.WriteFrame(frame(9, 8, 0)), Error);
    EXPECT_FALSE(avi.IsOpen()) << "a failed frame ends the file";
}

// With two threads, neither Abort nor destruction without Close may touch the file it was writing
// over. Afterwards the folder must hold only old.avi, so no temporary file is left either.
TEST(TAVICompressor, AbortKeepsTheFileItWasToReplace) {
    ScratchDir dir;
    const std::string path = dir.write("old.avi", "the old video");
    {
        TAVICompressor avi;
        avi.Open(path, settingsFor(16, 16, 100, 2));
        avi.WriteFrame(frame(16, 16, 0));
        avi.WriteFrame(frame(16, 16, 1));
        avi.Abort();
        EXPECT_FALSE(avi.IsOpen());
    }
    {
        TAVICompressor avi; // destroyed without Close, as an exception leaves it
        avi.Open(path, settingsFor(16, 16, 100, 2));
        avi.WriteFrame(frame(16, 16, 0));
    }
    EXPECT_EQ(dir.read("old.avi"), "the old video");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "old.avi") << "left behind";
}

// The chooser receives the settings with the default code CVID. Returning nullopt makes Open
// return -1 and create no file.
TEST(TAVICompressor, TheChooserPicksTheEncoderOrCancels) {
    ScratchDir dir;
    TAVISettings s = settingsFor(16, 16, 100, 1);
    s.ShowDialog = true;
    TAVICompressor avi;
    avi.OnChooseCodec = [](const TAVISettings& asked) -> std::optional<AviCodecChoice> {
        EXPECT_EQ(asked.Codec, "CVID");
        return std::nullopt;
    };
    EXPECT_EQ(avi.Open(dir / "c.avi", s), -1);
    EXPECT_FALSE(dir.exists("c.avi"));
    // Choosing zmbv with quality 12345 makes the code ZMBV and brings the quality down to 10000,
    // the top of its range.
    avi.OnChooseCodec = [](const TAVISettings&) {
        return std::optional<AviCodecChoice>(AviCodecChoice{"zmbv", 12345});
    };
    EXPECT_EQ(avi.Open(dir / "c.avi", s), 0);
    EXPECT_EQ(avi.Settings().Codec, "ZMBV") << "the code follows the encoder chosen";
    EXPECT_EQ(avi.Settings().Quality, 10000u) << "the chosen quality, within its range";
    avi.WriteFrame(frame(16, 16, 0));
    avi.Close();
    const std::string bytes = dir.read("c.avi");
    EXPECT_EQ(bytes.substr(bytes.find("strh") + 8, 8), "vidsZMBV");
}

// Every case is a missing or unreadable input. Each must throw with the right message prefix and
// leave the existing target file exactly as it was.
TEST(MergeAudioIntoAvi, ReportsWhatItCannotReadAndLeavesTheTargetAlone) {
    ScratchDir dir;
    writeAvi(dir, "v.avi", settingsFor(16, 16, 100, 1), 2);
    const std::string target = dir.write("t.avi", "old target");
    dir.write("noise.wav", "not a wave file at all");
    struct Case {
        std::string video, sound, text;
    } cases[] = {
        {dir / "missing.avi", dir / "noise.wav", "Cannot read the video"},
        {dir / "v.avi", dir / "missing.wav", "Cannot read the sound"},
        {dir / "v.avi", dir / "noise.wav", "Cannot read the sound"},
    };
    for (const auto& c : cases) {
        try {
            MergeAudioIntoAvi(c.video, c.sound, target);
            ADD_FAILURE() << c.sound << ": merged";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.text.size()), c.text) << e.what();
        }
        EXPECT_EQ(dir.read("t.avi"), "old target");
    }
}

} // namespace
