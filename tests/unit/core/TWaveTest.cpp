#include "core/formats/TWave.h"

#include "core/Error.h"
#include "core/io/MemoryStream.h"
#include "core/formats/PcmConverter.h"

#include "LeBytes.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tvx;

namespace {

std::vector<std::uint8_t> fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, std::size_t extra = 0) {
    const std::uint16_t align = std::uint16_t(channels * bits / 8);
    auto b = LeBytes().u16(tag).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits).v;
    b.resize(b.size() + extra, 0);
    return b;
}

std::vector<std::uint8_t> samples16(const std::vector<std::int16_t>& s) {
    LeBytes b;
    for (auto x : s)
        b.u16(std::uint16_t(x));
    return b.v;
}

std::vector<std::int16_t> as16(const TWave& w) {
    std::vector<std::int16_t> s(w.DataSize() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(w.Data()[2 * i] | w.Data()[2 * i + 1] << 8);
    return s;
}

TWave wave(const TWaveFormat& f, const std::vector<std::uint8_t>& data) {
    return TWave::FromPcm(f, data.data(), data.size());
}

TWaveFormat pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    return TWaveFormat::read(fmt(1, channels, rate, bits).data());
}

// One second of a sine of the given frequency at half scale, 16-bit, on every channel.
std::vector<std::uint8_t> sine(std::uint32_t rate, int channels, double hz) {
    std::vector<std::int16_t> s;
    for (std::uint32_t i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(std::int16_t(std::lround(16384 * std::sin(2 * M_PI * hz * i / rate))));
    return samples16(s);
}

} // namespace

TEST(WaveFormat, TwentyStandardFormats) {
    const std::uint32_t rates[] = {8000, 11025, 22050, 44100, 48000};
    for (int n = 1; n <= StandardFormatCount; ++n) {
        const TWaveFormat f = StandardWaveFormat(n);
        const int i = n - 1;
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, n % 2 ? 1 : 2) << n;
        EXPECT_EQ(f.bitsPerSample, i / 2 % 2 ? 16 : 8) << n;
        EXPECT_EQ(f.samplesPerSec, rates[i / 4]) << n;
        EXPECT_EQ(f.blockAlign, f.channels * f.bitsPerSample / 8) << n;
        EXPECT_EQ(f.avgBytesPerSec, f.samplesPerSec * f.blockAlign) << n;
        EXPECT_EQ(StandardFormatNumber(f), n);
    }
    EXPECT_EQ(WaveFormatText(StandardWaveFormat(1)), "PCM 8.000 kHz, 8 Bit, Mono");
    EXPECT_EQ(WaveFormatText(StandardWaveFormat(7)), "PCM 11.025 kHz, 16 Bit, Mono");
    EXPECT_EQ(WaveFormatText(StandardWaveFormat(20)), "PCM 48.000 kHz, 16 Bit, Stereo");
    EXPECT_EQ(WaveFormatText(StandardWaveFormat(16), ','), "PCM 44,100 kHz, 16 Bit, Stereo");
}

TEST(WaveFormat, OtherFormatsHaveNumberZero) {
    const struct {
        const char* name;
        TWaveFormat format;
        const char* text;
    } cases[] = {
        {"32000 Hz", pcm(1, 32000, 16), "PCM 32.000 kHz, 16 Bit, Mono"},
        {"24 bits", pcm(2, 48000, 24), "PCM 48.000 kHz, 24 Bit, Stereo"},
        {"six channels", pcm(6, 48000, 16), "PCM 48.000 kHz, 16 Bit, 6 Ch"},
        {"IEEE float", TWaveFormat::read(fmt(3, 2, 44100, 16).data()),
         "44.100 kHz, 16 Bit, Stereo"},
        {"no channels", pcm(0, 8000, 8), "PCM 8.000 kHz, 8 Bit, 0 Ch"},
        {"rate 1", pcm(1, 1, 8), "PCM 0.001 kHz, 8 Bit, Mono"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StandardFormatNumber(c.format), 0) << c.name;
        EXPECT_EQ(WaveFormatText(c.format), c.text) << c.name;
    }
    // The number looks at channels, rate and bits only.
    TWaveFormat oddAlign = StandardWaveFormat(16);
    oddAlign.avgBytesPerSec = 1;
    EXPECT_EQ(StandardFormatNumber(oddAlign), 16);
}

TEST(TWave, FindsTheChunksWhereverTheyAre) {
    const auto f = fmt(1, 2, 44100, 16);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t dataSize;
        std::uint8_t firstByte;
    } cases[] = {
        {"plain", LeBytes().riff().chunk("fmt ", f).chunk("data", {1, 2, 3, 4}).v, 4, 1},
        {"unknown chunks first, one of odd length with its pad byte",
         LeBytes()
             .riff()
             .chunk("LIST", {9, 9, 9})
             .chunk("fmt ", f)
             .chunk("fact", {0, 0, 0, 0})
             .chunk("data", {5, 6})
             .v,
         2, 5},
        {"format chunk of 18 bytes",
         LeBytes().riff().chunk("fmt ", fmt(1, 2, 44100, 16, 2)).chunk("data", {7, 8}).v, 2, 7},
        {"format after the data", LeBytes().riff().chunk("data", {3, 4}).chunk("fmt ", f).v, 2, 3},
        {"data longer than the file is cut",
         [&] {
             auto b =
                 LeBytes().riff().chunk("fmt ", f).text("data").u32(1000000).u8(1).u8(2).u8(3).v;
             return b;
         }(),
         3, 1},
        {"data chunk header at the very end",
         LeBytes().riff().chunk("fmt ", f).text("data").u32(8).v, 0, 0},
        {"a second data chunk is not looked at",
         LeBytes().riff().chunk("fmt ", f).chunk("data", {1}).chunk("data", {2, 2, 2}).v, 1, 1},
    };
    for (const auto& c : cases) {
        TWave w;
        ASSERT_NO_THROW(w.LoadFromBytes(c.bytes)) << c.name;
        EXPECT_EQ(w.StandardFormat(), 16) << c.name;
        EXPECT_EQ(w.DataSize(), c.dataSize) << c.name;
        if (c.dataSize) {
            EXPECT_EQ(w.Data()[0], c.firstByte) << c.name;
        }
        EXPECT_EQ(w.Bytes(), c.bytes) << c.name;
    }
}

TEST(TWave, DamagedFilesAreRefusedAndChangeNothing) {
    const auto f = fmt(1, 1, 8000, 8);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "Invalid wave file: no RIFF WAVE header"},
        {"RIFF alone", LeBytes().text("RIFF").u32(4).v, "Invalid wave file: no RIFF WAVE header"},
        {"not WAVE", LeBytes().text("RIFF").u32(4).text("AVI ").v,
         "Invalid wave file: no RIFF WAVE header"},
        {"big-endian RIFX", LeBytes().text("RIFX").u32(4).text("WAVE").v,
         "Invalid wave file: no RIFF WAVE header"},
        {"no format", LeBytes().riff().chunk("data", {1}).v, "Invalid wave file: no format chunk"},
        {"no data", LeBytes().riff().chunk("fmt ", f).v, "Invalid wave file: no data chunk"},
        {"format chunk too short", LeBytes().riff().chunk("fmt ", {1, 0, 1, 0}).chunk("data", {}).v,
         "Invalid wave file: damaged format chunk"},
        {"format chunk past the end", LeBytes().riff().text("fmt ").u32(16).u16(1).v,
         "Invalid wave file: damaged format chunk"},
        {"an unknown chunk swallowing the rest",
         LeBytes().riff().chunk("fmt ", f).text("junk").u32(0xFFFFFFF0).chunk("data", {1}).v,
         "Invalid wave file: no data chunk"},
    };
    TWave w = wave(StandardWaveFormat(1), {10, 20, 30});
    const auto before = w.Bytes();
    for (const auto& c : cases) {
        try {
            w.LoadFromBytes(c.bytes);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        EXPECT_EQ(w.Bytes(), before) << c.name;
        EXPECT_EQ(w.DataSize(), 3u) << c.name;
    }
}

TEST(TWave, FromPcmPadsAnOddDataChunk) {
    const TWave w = wave(StandardWaveFormat(1), {1, 2, 3});
    const auto want = LeBytes()
                          .text("RIFF")
                          .u32(4 + 24 + 8 + 4) // WAVE, fmt chunk, data chunk + pad
                          .text("WAVE")
                          .chunk("fmt ", fmt(1, 1, 8000, 8))
                          .text("data")
                          .u32(3)
                          .u8(1)
                          .u8(2)
                          .u8(3)
                          .u8(0)
                          .v;
    EXPECT_EQ(w.Bytes(), want);
    MemoryStream out;
    w.SaveToStream(out);
    EXPECT_EQ(out.bytes(), want);
    MemoryStream in(want);
    TWave back;
    back.LoadFromStream(in);
    EXPECT_EQ(back.DataSize(), 3u);
}

TEST(TWave, SameFormatLeavesTheFileByteForByte) {
    // With an extra chunk and a pad byte, so a rewrite would show.
    const auto bytes = LeBytes()
                           .riff()
                           .chunk("LIST", {1, 2, 3})
                           .chunk("fmt ", fmt(1, 2, 48000, 16))
                           .chunk("data", samples16({1, -1, 300, -300}))
                           .v;
    TWave w;
    w.LoadFromBytes(bytes);
    ASSERT_EQ(w.StandardFormat(), 20);
    EXPECT_TRUE(w.ConvertTo(20));
    EXPECT_EQ(w.Bytes(), bytes);
}

TEST(TWave, SameNumberWithALongerFormatChunkIsRewrittenWithTheSameSamples) {
    const auto data = samples16({1, -1, 300, -300, 32767, -32768});
    const auto bytes =
        LeBytes().riff().chunk("fmt ", fmt(1, 2, 48000, 16, 2)).chunk("data", data).v;
    TWave w;
    w.LoadFromBytes(bytes);
    EXPECT_TRUE(w.ConvertTo(20));
    EXPECT_EQ(w.Bytes(), wave(StandardWaveFormat(20), data).Bytes());
}

TEST(TWave, DownToEightKilohertzEightBitMonoIsOneTwentyFourth) {
    TWave w = wave(StandardWaveFormat(20), sine(48000, 2, 440));
    const std::size_t before = w.DataSize();
    ASSERT_TRUE(w.ConvertTo(1));
    const TWaveFormat& f = w.Format();
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samplesPerSec, 8000u);
    EXPECT_EQ(f.bitsPerSample, 8);
    EXPECT_EQ(f.blockAlign, 1);
    EXPECT_EQ(f.avgBytesPerSec, 8000u);
    EXPECT_EQ(w.DataSize(), before / 24);
    EXPECT_EQ(w.StandardFormat(), 1);

    // Still a 440 Hz sine at half scale around the unsigned centre 128, away from the edges
    // where the resampler's filter starts and ends.
    double sum = 0;
    int crossings = 0, peak = 0;
    for (std::size_t i = 400; i < 7600; ++i) {
        const int s = w.Data()[i] - 128;
        sum += s;
        peak = std::max(peak, std::abs(s));
        crossings += (w.Data()[i - 1] < 128) != (w.Data()[i] < 128);
    }
    EXPECT_NEAR(sum / 7200, 0.0, 0.5);
    EXPECT_NEAR(peak, 64, 2);
    EXPECT_NEAR(crossings, 880 * 0.9, 3); // 7200 samples are 0.9 s
}

TEST(TWave, UpToFortyEightKilohertzKeepsTheLength) {
    TWave w = wave(StandardWaveFormat(3), sine(8000, 1, 1000));
    ASSERT_TRUE(w.ConvertTo(20));
    EXPECT_EQ(w.DataSize(), 48000u * 4);
    const auto s = as16(w);
    for (std::size_t i = 0; i < s.size(); i += 2)
        ASSERT_EQ(s[i], s[i + 1]) << "both sides carry the mono signal, frame " << i / 2;
    int peak = 0;
    for (std::size_t i = 4000; i < 90000; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    EXPECT_NEAR(peak, 16384, 200);
}

TEST(PcmConverter, ChannelsAndSampleSizesAtOneRateAreExact) {
    const struct {
        const char* name;
        TWaveFormat from, to;
        std::vector<std::uint8_t> in, want;
    } cases[] = {
        {"stereo to mono averages", pcm(2, 44100, 16), pcm(1, 44100, 16),
         samples16({16384, -8192, -32768, -32768, 32767, 32767, 3, 0}),
         samples16({4096, -32768, 32767, 2})}, // 1.5 rounds to the even 2
        {"mono to stereo copies", pcm(1, 22050, 16), pcm(2, 22050, 16), samples16({5, -7}),
         samples16({5, 5, -7, -7})},
        {"8 to 16 bits: 128 is silence",
         pcm(1, 8000, 8),
         pcm(1, 8000, 16),
         {0, 128, 255, 129, 127},
         samples16({-32768, 0, 32512, 256, -256})},
        {"16 to 8 bits",
         pcm(1, 8000, 16),
         pcm(1, 8000, 8),
         samples16({-32768, 0, 32767, 256, -256, 127, -129}),
         {0, 128, 255, 129, 127, 128, 127}},
        {"8-bit stereo to 16-bit mono",
         pcm(2, 11025, 8),
         pcm(1, 11025, 16),
         {255, 1, 128, 130},
         samples16({0, 256})},
        {"a partial frame at the end is dropped",
         pcm(2, 8000, 16),
         pcm(2, 8000, 16),
         {1, 0, 2, 0, 3},
         samples16({1, 2})},
        {"no data", pcm(2, 48000, 16), pcm(1, 8000, 8), {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertPcm(c.in.data(), c.in.size(), c.from, c.to), c.want) << c.name;
}

TEST(TWave, ConversionsThatCannotBeDoneChangeNothing) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> formatChunk;
        int target;
    } cases[] = {
        {"24-bit source", fmt(1, 2, 48000, 24), 20},
        {"IEEE float source", fmt(3, 2, 48000, 32), 20},
        {"six channels", fmt(1, 6, 48000, 16), 4},
        {"no channels", fmt(1, 0, 48000, 16), 4},
        {"rate 0", fmt(1, 1, 0, 16), 3},
        {"block alignment that does not match",
         [] {
             auto f = fmt(1, 2, 44100, 16);
             f[12] = 2;
             return f;
         }(),
         3},
        {"number 0", fmt(1, 1, 8000, 8), 0},
        {"number 21", fmt(1, 1, 8000, 8), 21},
    };
    for (const auto& c : cases) {
        const auto bytes =
            LeBytes().riff().chunk("fmt ", c.formatChunk).chunk("data", {1, 2, 3, 4, 5, 6}).v;
        TWave w;
        w.LoadFromBytes(bytes);
        EXPECT_FALSE(w.ConvertTo(c.target)) << c.name;
        EXPECT_EQ(w.Bytes(), bytes) << c.name;
        EXPECT_EQ(w.Format(), TWaveFormat::read(c.formatChunk.data())) << c.name;
    }
    TWave empty;
    EXPECT_FALSE(empty.ConvertTo(1));
}
