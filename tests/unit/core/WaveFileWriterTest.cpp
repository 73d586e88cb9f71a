// The wave file of a recording, written as the samples come: exact bytes, a header that never
// counts more than the file holds, and no file replaced or left half-made.

#include "core/formats/WaveFileWriter.h"

#include "core/Error.h"
#include "core/formats/TWave.h"

#include "LeBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tvx;
using namespace tvx::testing;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The 44 bytes of a header with these lengths.
std::vector<std::uint8_t> header(int standardFormat, std::uint32_t riffSize,
                                 std::uint32_t dataSize) {
    std::uint8_t format[TWaveFormat::Size];
    StandardWaveFormat(standardFormat).write(format);
    return LeBytes()
        .text("RIFF")
        .u32(riffSize)
        .text("WAVE")
        .text("fmt ")
        .u32(16)
        .bytes({format, format + sizeof format})
        .text("data")
        .u32(dataSize)
        .v;
}

std::string message(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(WaveFileWriter, WritesHeaderDataAndPadByte) {
    ScratchDir dir;
    const std::string path = dir / "sound.wav";
    WaveFileWriter writer(path, StandardWaveFormat(9)); // 22050 Hz, 8 bits, mono
    EXPECT_EQ(bytesOf(dir.read("sound.wav")), header(9, 36, 0)) << "an empty sound at first";

    const std::uint8_t samples[] = {1, 2};
    writer.write(samples, sizeof samples);
    writer.writeSilence(1); // 8-bit silence is the middle value
    EXPECT_EQ(writer.frames(), 3);
    EXPECT_EQ(bytesOf(dir.read("sound.wav")),
              LeBytes().bytes(header(9, 36, 0)).u8(1).u8(2).u8(128).v)
        << "the header counts nothing before its update";
    writer.updateHeader();
    EXPECT_EQ(bytesOf(dir.read("sound.wav")),
              LeBytes().bytes(header(9, 39, 3)).u8(1).u8(2).u8(128).v)
        << "while recording, no pad byte yet";

    writer.finish();
    // The odd data chunk is padded, and the RIFF size counts the pad byte.
    EXPECT_EQ(bytesOf(dir.read("sound.wav")),
              LeBytes().bytes(header(9, 40, 3)).u8(1).u8(2).u8(128).u8(0).v);
    TWave wave;
    wave.LoadFromFile(path);
    EXPECT_EQ(wave.StandardFormat(), 9);
    EXPECT_EQ(wave.DataSize(), 3u);
}

TEST(WaveFileWriter, CountsOnlyWholeFrames) {
    ScratchDir dir;
    WaveFileWriter writer(dir / "sound.wav", StandardWaveFormat(20)); // 16 bits, stereo
    const std::uint8_t samples[] = {1, 2, 3, 4, 5, 6};
    writer.write(samples, sizeof samples);
    writer.writeSilence(2);
    writer.writeSilence(1);
    EXPECT_EQ(writer.frames(), 2);
    EXPECT_EQ(writer.dataSize(), 8u);
    writer.updateHeader();
    EXPECT_EQ(dir.read("sound.wav").size(), 44u + 9u);
    EXPECT_EQ(bytesOf(dir.read("sound.wav").substr(0, 44)), header(20, 44, 8));
    writer.finish();
    // The part of a frame at the end goes.
    EXPECT_EQ(bytesOf(dir.read("sound.wav")),
              LeBytes().bytes(header(20, 44, 8)).bytes({1, 2, 3, 4, 5, 6, 0, 0}).v);
}

TEST(WaveFileWriter, NeverReplacesAFile) {
    ScratchDir dir;
    dir.write("sound.wav", "keep");
    EXPECT_EQ(message([&] { WaveFileWriter(dir / "sound.wav", StandardWaveFormat(1)); }),
              "Cannot create file \"" + dir / "sound.wav" + "\". File exists");
    EXPECT_EQ(dir.read("sound.wav"), "keep");
}

TEST(WaveFileWriter, DiscardLeavesNoFile) {
    ScratchDir dir;
    WaveFileWriter writer(dir / "sound.wav", StandardWaveFormat(1));
    writer.discard();
    EXPECT_FALSE(dir.exists("sound.wav"));
    writer.finish(); // nothing left to finish
    EXPECT_FALSE(dir.exists("sound.wav"));
}

TEST(WaveFileWriter, StopsAtTheLargestSizeWithWholeFrames) {
    ScratchDir dir;
    // A limit of 10 bytes stands for the 4 GiB of a real file: two 4-byte frames fit.
    WaveFileWriter writer(dir / "sound.wav", StandardWaveFormat(20), 10);
    const std::uint8_t samples[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    writer.write(samples, 4);
    const std::string full = "The sound file has reached the largest size of a wave file.";
    EXPECT_EQ(message([&] { writer.write(samples, 8); }), full);
    EXPECT_EQ(writer.frames(), 2);
    EXPECT_EQ(message([&] { writer.write(samples, 1); }), full) << "a full file stays full";
    writer.finish();
    EXPECT_EQ(bytesOf(dir.read("sound.wav")),
              LeBytes().bytes(header(20, 44, 8)).bytes({1, 2, 3, 4, 1, 2, 3, 4}).v);
}

TEST(WaveFileWriter, RefusedWriteKeepsWhatReachedTheFile) {
    struct Case {
        int format;
        std::size_t room; // bytes of data the file system takes
        std::uint32_t dataSize, riffSize;
        std::size_t fileSize;
    };
    const Case cases[] = {
        {20, 1001, 1000, 36 + 1000, 44 + 1000}, // the part of a frame that got in is cut
        {1, 5, 5, 36 + 5, 44 + 5},              // odd: no room for the pad byte, none written
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string path = dir / "sound.wav";
        WaveFileWriter writer(path, StandardWaveFormat(c.format));
        std::vector<std::uint8_t> samples(2000, 7);
        {
            FileSizeLimit limit(44 + c.room);
            const std::string refused = message([&] { writer.write(samples.data(), 2000); });
            EXPECT_EQ(refused, "Stream write error in file \"" + path + "\". File too large");
            EXPECT_EQ(message([&] { writer.write(samples.data(), 1); }), refused) << "sticky";
            EXPECT_EQ(writer.dataSize(), c.dataSize);
            writer.finish();
        }
        const std::string file = dir.read("sound.wav");
        ASSERT_EQ(file.size(), c.fileSize) << "format " << c.format;
        EXPECT_EQ(bytesOf(file.substr(0, 44)), header(c.format, c.riffSize, c.dataSize));
        TWave wave;
        wave.LoadFromFile(path);
        EXPECT_EQ(wave.DataSize(), c.dataSize);
    }
}

} // namespace
