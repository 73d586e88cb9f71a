/*
 * Tests BoundedReader, which reads little-endian fields, raw bytes and text from a Stream and
 * throws an Error carrying a caller-given message when data runs out. Each test builds the reader
 * over a MemoryStream or over an InflateStream fed by zlib data, and then compares every value
 * against a byte pattern that can be computed at any offset. The tests cover both Bound modes and
 * both ReadAhead modes. They also check that giveBack puts the underlying stream right after the
 * last byte used.
 */
#include "core/io/BoundedReader.h"

#include "core/Error.h"
#include "core/io/InflateStream.h"
#include "core/io/MemoryStream.h"

#include <gtest/gtest.h>
#include <memory>
#include <zlib.h>

using namespace tvx;

namespace {

// 300000 bytes spans more than four 64 KB blocks, so the 70000-byte read and the 100000-byte skip
// below both cross block edges.
constexpr std::size_t PatternSize = 300000;

std::uint8_t patternAt(std::size_t i) {
    // i * 7 alone repeats every 256 bytes, and the i / 251 term breaks that repeat. For example,
    // byte 0 is 0 but byte 256 is (1792 + 1) mod 256 = 1, so a read landing a multiple of 256
    // bytes off still gives a different value.
    return std::uint8_t(i * 7 + i / 251);
}

std::vector<std::uint8_t> pattern() {
    std::vector<std::uint8_t> bytes(PatternSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = patternAt(i);
    return bytes;
}

// Uses zlib's one-shot compress into a buffer sized by compressBound, then shrinks the buffer to
// the size compress reports. EXPECT_EQ records a failure but lets the test go on.
std::vector<std::uint8_t> compressed(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out(compressBound(uLong(bytes.size())));
    uLongf size = uLongf(out.size());
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), uLong(bytes.size())), Z_OK);
    out.resize(size);
    return out;
}

using Bound = BoundedReader::Bound;
using ReadAhead = BoundedReader::ReadAhead;

} // namespace

// The same fields read in every way the reader can be set up: bounded by the size of a memory
// stream, or by the end of zlib data that cannot tell its size nor seek; reading ahead in blocks
// or not. Reads cross the 64 KB blocks, skips pass over them, and the end is found alike.
TEST(BoundedReader, EveryWayReadsTheSameFields) {
    const auto bytes = pattern();
    const auto zlibData = compressed(bytes);
    // Runs all four combinations of Bound and ReadAhead against the same sequence of reads.
    for (const Bound bound : {Bound::StreamSize, Bound::StreamEnd}) {
        for (const ReadAhead readAhead : {ReadAhead::Off, ReadAhead::Blocks}) {
            SCOPED_TRACE(testing::Message()
                         << "bound " << int(bound) << " read ahead " << int(readAhead));
            MemoryStream plain(bytes);
            MemoryStream zlibSource(zlibData);
            InflateStream inflated(zlibSource);
            // StreamSize runs over the plain memory stream. StreamEnd runs over the inflated zlib
            // data, which can only be read to its end.
            Stream& stream = bound == Bound::StreamSize ? static_cast<Stream&>(plain) : inflated;
            BoundedReader in(stream, "ended", bound, readAhead);

            // at is the offset the next field is expected to start at, advanced by each field's
            // width.
            std::size_t at = 0;
            EXPECT_EQ(in.u8(), patternAt(at));
            at += 1;
            // u16 is little-endian: the first byte is the low byte.
            EXPECT_EQ(in.u16(), patternAt(at) | patternAt(at + 1) << 8);
            at += 2;
            // Only the low byte of the u32 is checked, which is the byte at offset at.
            EXPECT_EQ(in.u32() & 0xFF, patternAt(at));
            at += 4;
            // The top byte of a little-endian i64 is its eighth byte, at + 7.
            EXPECT_EQ(std::uint64_t(in.i64()) >> 56, patternAt(at + 7));
            at += 8;
            std::vector<std::uint8_t> big(70000);
            in.bytes(big.data(), big.size());
            EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes.begin() + long(at)));
            at += big.size();
            in.skip(100000);
            at += 100000;
            EXPECT_EQ(in.text(3), std::string({char(patternAt(at)), char(patternAt(at + 1)),
                                               char(patternAt(at + 2))}));
            at += 3;
            EXPECT_TRUE(in.has(1000));
            // window shows bytes already buffered without using them. consume then advances past
            // them, and used counts them.
            const auto window = in.window();
            ASSERT_FALSE(window.empty());
            EXPECT_EQ(window[0], patternAt(at));
            in.consume(1);
            at += 1;
            // used counts every byte passed, including the skipped ones: 1 + 2 + 4 + 8 + 70000 +
            // 100000 + 3 + 1.
            EXPECT_EQ(in.used(), std::int64_t(at));

            std::vector<std::uint8_t> rest(PatternSize);
            // readSome asks for more than is left and returns only what remains, without throwing.
            EXPECT_EQ(in.readSome(rest.data(), rest.size()), PatternSize - at);
            EXPECT_EQ(rest[0], patternAt(at));
            EXPECT_TRUE(in.atEnd());
            EXPECT_FALSE(in.has(1));
            EXPECT_TRUE(in.window().empty());
            EXPECT_EQ(in.readSome(rest.data(), 1), 0u);
            // Once the data is used up, fixed-size reads and skips throw, while readSome just
            // returns 0.
            EXPECT_THROW(in.u8(), Error);
            EXPECT_THROW(in.skip(1), Error);
        }
    }
}

// With 3 bytes available a u32 needs 4, so it fails in every mode, and the Error text is the
// message given to the constructor.
TEST(BoundedReader, FieldsPastTheEndFailWithTheFormatsText) {
    for (const Bound bound : {Bound::StreamSize, Bound::StreamEnd}) {
        for (const ReadAhead readAhead : {ReadAhead::Off, ReadAhead::Blocks}) {
            MemoryStream stream(std::vector<std::uint8_t>{1, 2, 3});
            BoundedReader in(stream, "Invalid file.", bound, readAhead);
            EXPECT_TRUE(in.has(3));
            EXPECT_FALSE(in.has(4));
            try {
                in.u32();
                ADD_FAILURE() << "read past the end";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Invalid file.");
            }
        }
    }
    // A length field larger than the data is refused before memory is taken for it.
    MemoryStream stream(std::vector<std::uint8_t>(10));
    // Built with only the stream and message, so Bound and ReadAhead take their defaults.
    BoundedReader in(stream, "Invalid file.");
    // 1 << 40 bytes is far above the 10 available. The reader must refuse it from the length
    // alone.
    EXPECT_THROW(in.text(std::size_t(1) << 40), Error);
    EXPECT_THROW(in.skip(11), Error);
    // A negative skip is refused like one past the end.
    EXPECT_THROW(in.skip(-1), Error);
}

TEST(BoundedReader, GiveBackLeavesTheStreamAfterTheLastFieldUsed) {
    const auto bytes = pattern();
    for (const Bound bound : {Bound::StreamSize, Bound::StreamEnd}) {
        MemoryStream stream(bytes);
        // Starting at 5 shows the reader begins at the stream's current position: 5 plus the 20
        // bytes read gives 25.
        stream.setPosition(5);
        BoundedReader in(stream, "ended", bound, ReadAhead::Blocks);
        std::uint8_t some[20];
        in.bytes(some, sizeof some);
        EXPECT_GT(stream.position(), 25); // a block was read ahead
        in.giveBack();
        EXPECT_EQ(stream.position(), 25);
        // position and remaining are checked only with StreamSize, where the reader is bounded by
        // the stream's size.
        if (bound == Bound::StreamSize) {
            EXPECT_EQ(in.position(), 25);
            EXPECT_EQ(in.remaining(), std::int64_t(PatternSize) - 25);
        }
    }
}
