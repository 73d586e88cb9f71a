/*
 * Tests the wave-file layer: TWaveFormat with its numbered standard formats, TWave loading, header
 * reading, saving and ConvertTo, and the convertPcm sample converter. Helpers in the anonymous
 * namespace build little-endian RIFF bytes through LeBytes, so each test assembles a file chunk by
 * chunk. It then loads the file with LoadFromBytes or ReadHeader and compares Bytes(), Format()
 * and Data() with what it expects. Many tests check that a failing load or conversion leaves the
 * wave's bytes exactly as they were. The conversion tests check output lengths derived from rate
 * and frame size, and check the shape of the signal after resampling.
 */
#include "core/formats/TWave.h"

#include "core/Error.h"
#include "core/formats/PcmConverter.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"

#include "LeBytes.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tvx;

namespace {

// Builds the 16 common bytes of a format chunk, deriving blockAlign and avgBytesPerSec from the
// arguments so they match unless a test edits them. For example, 2 channels at 16 bits and 44100
// Hz give an align of 4 and 176400 bytes per second. A non-zero extra appends zero bytes, so extra
// 2 gives an 18-byte chunk whose extension size is 0.
std::vector<std::uint8_t> fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, std::size_t extra = 0) {
    const std::uint16_t align = std::uint16_t(channels * bits / 8);
    auto b = LeBytes().u16(tag).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits).v;
    b.resize(b.size() + extra, 0);
    return b;
}

// Each signed sample goes through uint16 before being written, so -1 becomes the two bytes FF FF.
std::vector<std::uint8_t> samples16(const std::vector<std::int16_t>& s) {
    LeBytes b;
    for (auto x : s)
        b.u16(std::uint16_t(x));
    return b.v;
}

// Reads the data back as signed little-endian 16-bit samples; the division by 2 ignores an odd
// trailing byte.
std::vector<std::int16_t> as16(const TWave& w) {
    std::vector<std::int16_t> s(w.DataSize() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(w.Data()[2 * i] | w.Data()[2 * i + 1] << 8);
    return s;
}

// KSDATAFORMAT_SUBTYPE_PCM and KSDATAFORMAT_SUBTYPE_IEEE_FLOAT as a file stores them.
const std::vector<std::uint8_t> PcmGuid{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const std::vector<std::uint8_t> FloatGuid{0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                          0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// A 40-byte WAVE_FORMAT_EXTENSIBLE format chunk: the 16 common bytes with tag 0xFFFE, then the
// extension size 22, the valid bits, the speaker mask and the sub-format.
std::vector<std::uint8_t> extensible(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                     const std::vector<std::uint8_t>& subFormat = PcmGuid) {
    // Bytes 16 and 17 of the result hold the extension size, which is why one case overwrites
    // index 16.
    return LeBytes()
        .bytes(fmt(0xFFFE, channels, rate, bits))
        .u16(22)
        .u16(bits)
        .u32(channels == 1 ? 0x4 : 0x3)
        .bytes(subFormat)
        .v;
}

// Wraps FromPcm, which builds a complete RIFF image from a format and raw sample bytes.
TWave wave(const TWaveFormat& f, const std::vector<std::uint8_t>& data) {
    return TWave::FromPcm(f, data.data(), data.size());
}

// Goes through TWaveFormat::read on a generated chunk, so the fields are those a loaded file would
// carry.
TWaveFormat pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    return TWaveFormat::read(fmt(1, channels, rate, bits).data());
}

// One second of a sine of the given frequency at half scale, 16-bit, on every channel.
std::vector<std::uint8_t> sine(std::uint32_t rate, int channels, double hz) {
    // Each sample is round(16384·sin(2π·hz·i/rate)), repeated for every channel of the frame. For
    // 48000 Hz stereo this gives 96000 samples, which is 192000 bytes.
    std::vector<std::int16_t> s;
    for (std::uint32_t i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(std::int16_t(std::lround(16384 * std::sin(2 * M_PI * hz * i / rate))));
    return samples16(s);
}

} // namespace

// Odd numbers are mono and even numbers stereo, bit 1 of n-1 selects 16 bits, and each run of four
// numbers shares a rate. For example, n=7 gives i=6: mono, 6/2%2=1 so 16 bits, and
// rates[6/4]=11025, matching the text expected for number 7 below.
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
    // The optional second argument sets the decimal separator of the kHz value.
    EXPECT_EQ(WaveFormatText(StandardWaveFormat(16), ','), "PCM 44,100 kHz, 16 Bit, Stereo");
}

// Formats outside the table get number 0 but still get a text. A channel count other than 1 or 2
// prints as "N Ch", and a non-PCM tag drops the "PCM" prefix.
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

// Each case is read both through LoadFromBytes and through ReadHeader on a MemoryStream, and both
// must agree on format and data size. Bytes() must equal the input, so loading never rewrites the
// file, not even to drop unknown chunks.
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
             // The data chunk declares 1000000 bytes but only three follow, so the loaded size is
             // 3.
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
        // The data chunk whose header ends the file has size 0, so there is no first byte to
        // check.
        if (c.dataSize) {
            EXPECT_EQ(w.Data()[0], c.firstByte) << c.name;
        }
        EXPECT_EQ(w.Bytes(), c.bytes) << c.name;
        // The header alone tells the same.
        MemoryStream stream(c.bytes);
        const TWaveHeader header = TWave::ReadHeader(stream);
        EXPECT_EQ(header.format, w.Format()) << c.name;
        EXPECT_EQ(header.dataSize, c.dataSize) << c.name;
    }
}

// The wave w is loaded once, before the loop. Every damaged case must throw Error with the same
// message from both LoadFromBytes and ReadHeader, and w must still hold its three original bytes
// afterwards.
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
    // The "junk" case declares a size that runs past the end of the buffer. The chunk scan
    // therefore stops there and reports a missing data chunk instead of reaching the data chunk
    // written after it.
    TWave w = wave(StandardWaveFormat(1), {10, 20, 30});
    const auto before = w.Bytes();
    for (const auto& c : cases) {
        try {
            w.LoadFromBytes(c.bytes);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        try {
            MemoryStream stream(c.bytes);
            TWave::ReadHeader(stream);
            ADD_FAILURE() << c.name << ": header read";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        EXPECT_EQ(w.Bytes(), before) << c.name;
        EXPECT_EQ(w.DataSize(), 3u) << c.name;
    }
}

// CountingStream forwards reads and seeks to the file and counts the bytes read. Because the file
// is 3 GiB long, ReadHeader passes this test only by seeking over chunk bodies. The 100-byte limit
// leaves room for the 12-byte RIFF header, the LIST chunk with its pad (12), the fmt chunk (24)
// and the data header (8), which total 56.
TEST(TWave, ReadHeaderReadsNoSamplesOfALargeFile) {
    // A 3 GiB file with a hole for its sound: the header is read, the samples are not.
    class CountingStream : public Stream {
    public:
        explicit CountingStream(Stream& source) : m_source(source) {}
        std::size_t read(void* buffer, std::size_t count) override {
            const std::size_t got = m_source.read(buffer, count);
            bytesRead += got;
            return got;
        }
        std::size_t write(const void*, std::size_t) override { return 0; }
        std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
            return m_source.seek(offset, origin);
        }
        std::uint64_t bytesRead = 0;

    private:
        Stream& m_source;
    };
    // The process id in the name keeps concurrent runs from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tvx-wave-header-" + std::to_string(::getpid()) + ".wav"))
                                 .string();
    // This value is 3·2^30 bytes, which is above the largest signed 32-bit value, so the size has
    // to be handled as unsigned.
    const std::uint32_t dataLength = 0xC0000000;
    {
        FileStream file(path, FileStream::Mode::Create);
        const auto head = LeBytes()
                              .riff()
                              .chunk("LIST", {1, 2, 3})
                              .chunk("fmt ", fmt(1, 2, 48000, 16))
                              .text("data")
                              .u32(dataLength)
                              .v;
        file.writeBuffer(head.data(), head.size());
        // Truncate extends the file to the head plus the data length, leaving the sound as a hole
        // instead of writing 3 GiB.
        file.truncate(std::int64_t(head.size()) + dataLength);
    }
    FileStream file(path, FileStream::Mode::OpenRead);
    CountingStream counting(file);
    const TWaveHeader header = TWave::ReadHeader(counting);
    std::filesystem::remove(path);
    EXPECT_EQ(header.StandardFormat(), 20);
    EXPECT_EQ(header.dataSize, dataLength);
    EXPECT_LE(counting.bytesRead, 100u);
}

TEST(TWave, ExtensiblePcmConvertsLikePlainPcm) {
    // These 16 bytes are 4 stereo or 8 mono 16-bit frames.
    const std::vector<std::uint8_t> samples = samples16({0, 1000, -1000, 32767, -32768, 7, 9, 11});
    // Per the number rules above, target 3 is 8000 Hz 16-bit mono, 20 is 48000 Hz 16-bit stereo,
    // 13 is 44100 Hz 8-bit mono and 8 is 11025 Hz 16-bit stereo. Each case therefore changes the
    // rate and, for some, the channels or sample size.
    const struct {
        std::uint16_t channels, bits;
        int target;
    } cases[] = {{2, 16, 3}, {1, 16, 20}, {2, 8, 13}, {1, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        TWave plain, ext;
        plain.LoadFromBytes(LeBytes()
                                .riff()
                                .chunk("fmt ", fmt(1, c.channels, 44100, c.bits))
                                .chunk("data", samples)
                                .v);
        ext.LoadFromBytes(LeBytes()
                              .riff()
                              .chunk("fmt ", extensible(c.channels, 44100, c.bits))
                              .chunk("data", samples)
                              .v);
        // The standard numbers are those of plain PCM only.
        EXPECT_EQ(ext.StandardFormat(), 0);
        // As with the IEEE float tag, the text of an extensible chunk has no "PCM" prefix.
        EXPECT_EQ(ext.FormatText(), "44.100 kHz, " + std::to_string(c.bits) + " Bit, " +
                                        (c.channels == 1 ? "Mono" : "Stereo"));
        ASSERT_TRUE(plain.ConvertTo(c.target));
        ASSERT_TRUE(ext.ConvertTo(c.target));
        EXPECT_EQ(ext.Bytes(), plain.Bytes());
    }

    // The same rate, channels and bits as a standard format: rewritten as plain PCM, samples kept.
    TWave ext;
    ext.LoadFromBytes(
        LeBytes().riff().chunk("fmt ", extensible(2, 48000, 16)).chunk("data", samples).v);
    ASSERT_TRUE(ext.ConvertTo(20));
    EXPECT_EQ(ext.Bytes(), wave(StandardWaveFormat(20), samples).Bytes());
}

// In every case ConvertTo must return false and leave the bytes unchanged. The cases are a float
// sub-format, a missing extension, an extension size below 22, and 24-bit samples.
TEST(TWave, ExtensibleWithoutPcmSamplesDoesNotConvert) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> formatChunk;
    } cases[] = {
        {"IEEE float sub-format", extensible(2, 48000, 16, FloatGuid)},
        {"no extension: 18 bytes", fmt(0xFFFE, 2, 48000, 16, 2)},
        {"extension size too small",
         [] {
             auto f = extensible(2, 48000, 16);
             // Index 16 is the low byte of the extension size, lowering it from 22 to 10.
             f[16] = 10;
             return f;
         }()},
        {"24 bits", extensible(2, 48000, 24)},
    };
    for (const auto& c : cases) {
        const auto bytes =
            LeBytes().riff().chunk("fmt ", c.formatChunk).chunk("data", {1, 2, 3, 4, 5, 6}).v;
        TWave w;
        w.LoadFromBytes(bytes);
        EXPECT_FALSE(w.ConvertTo(4)) << c.name;
        EXPECT_EQ(w.Bytes(), bytes) << c.name;
    }
}

// The pad byte counts in the RIFF size but not in the data chunk size. SaveToStream must write the
// same bytes, and reloading them must report 3 data bytes, not 4.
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

// Converting to the wave's own number returns true without touching the bytes. A rewrite would
// drop the LIST chunk and its pad byte, so the comparison would show it.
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

// An 18-byte fmt chunk with the same number is not kept as it is. It is replaced by FromPcm's
// 16-byte layout around unchanged samples.
TEST(TWave, SameNumberWithALongerFormatChunkIsRewrittenWithTheSameSamples) {
    const auto data = samples16({1, -1, 300, -300, 32767, -32768});
    const auto bytes =
        LeBytes().riff().chunk("fmt ", fmt(1, 2, 48000, 16, 2)).chunk("data", data).v;
    TWave w;
    w.LoadFromBytes(bytes);
    EXPECT_TRUE(w.ConvertTo(20));
    EXPECT_EQ(w.Bytes(), wave(StandardWaveFormat(20), data).Bytes());
}

// The rate falls by 6, the channels by 2 and the bytes per sample by 2, so the data shrinks by
// 6·2·2 = 24: 192000 bytes become 8000.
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
    // At 8000 Hz, the 400 samples skipped at each end are 50 ms.
    for (std::size_t i = 400; i < 7600; ++i) {
        // 8-bit samples are unsigned with 128 as silence. Half scale, 16384 on the 16-bit scale,
        // becomes 16384/256 = 64.
        const int s = w.Data()[i] - 128;
        sum += s;
        peak = std::max(peak, std::abs(s));
        // This counts each time a sample falls on the other side of 128 from the one before. A 440
        // Hz sine does this twice per cycle, 880 times per second.
        crossings += (w.Data()[i - 1] < 128) != (w.Data()[i] < 128);
    }
    EXPECT_NEAR(sum / 7200, 0.0, 0.5);
    EXPECT_NEAR(peak, 64, 2);
    EXPECT_NEAR(crossings, 880 * 0.9, 3); // 7200 samples are 0.9 s
}

// Number 3 is 8000 Hz 16-bit mono. One second of 8000 frames becomes 48000 frames of 4 bytes, so
// the duration is kept.
TEST(TWave, UpToFortyEightKilohertzKeepsTheLength) {
    TWave w = wave(StandardWaveFormat(3), sine(8000, 1, 1000));
    ASSERT_TRUE(w.ConvertTo(20));
    EXPECT_EQ(w.DataSize(), 48000u * 4);
    const auto s = as16(w);
    for (std::size_t i = 0; i < s.size(); i += 2)
        ASSERT_EQ(s[i], s[i + 1]) << "both sides carry the mono signal, frame " << i / 2;
    int peak = 0;
    // Away from the filter edges, the peak should stay within 200 of the source amplitude 16384.
    for (std::size_t i = 4000; i < 90000; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    EXPECT_NEAR(peak, 16384, 200);
}

// All rates are equal, so only channel count and sample size change. 8 to 16 bits maps b to
// (b-128)·256, so 255 becomes 32512. 16 to 8 bits maps 256 to 129 and -256 to 127. For 8-bit
// stereo to 16-bit mono, 255 and 1 become 32512 and -32512, which average 0, while 128 and 130
// average 256. Five bytes of 4-byte frames hold one whole frame.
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

// One frame becomes 48000 stereo 16-bit frames of 4 bytes, so 192000 bytes; three frames become
// 576000.
TEST(PcmConverter, MemoryFollowsTheInputNotTheRateRatio) {
    // One frame at 1 Hz up to 48000 Hz: 48000 frames out, and working memory for those, not
    // for 16384 frames at the ratio of 48000 (gigabytes).
    const std::vector<std::uint8_t> oneFrame{200};
    const auto out = convertPcm(oneFrame.data(), oneFrame.size(), pcm(1, 1, 8), pcm(2, 48000, 16));
    EXPECT_EQ(out.size(), 48000u * 4);
    TWave w = wave(pcm(1, 1, 8), {200, 100, 50});
    ASSERT_TRUE(w.ConvertTo(20));
    EXPECT_EQ(w.DataSize(), 3u * 48000 * 4);
}

// Each unsupported source, and each target number outside the table, must leave both bytes and
// format exactly as loaded. A TWave with nothing loaded refuses too.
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
             // Index 12 is the low byte of blockAlign, after tag, channels, rate and average bytes
             // per second. It sets 2 where stereo 16-bit needs 4.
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
