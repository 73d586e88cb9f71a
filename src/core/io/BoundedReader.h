#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace tvx {

class Stream;

// Reads little-endian fields from a stream, asking before every read whether the bytes are there.
// Whatever is missing (the data ends early, the stream gives less than it said) throws Error with
// the failure text given by the format, so a parser has one way to fail.
//
// Where the data ends is either the stream's size, known before anything is read, or, for a
// stream that cannot tell its size (zlib data, a pipe), wherever the stream stops giving bytes.
// Bytes may be read from the stream ahead of need, in blocks, so that a format of many small
// records costs one stream read per block; giveBack() returns what was read ahead and not used.
class BoundedReader {
public:
    enum class Bound {
        StreamSize, // from the stream's current position to its size
        StreamEnd,  // until the stream gives no more bytes
    };
    enum class ReadAhead {
        Off,    // the stream is read exactly as far as the fields asked for
        Blocks, // the stream is read in blocks of up to 64 KB
    };

    BoundedReader(Stream& stream, std::string failure, Bound bound = Bound::StreamSize,
                  ReadAhead readAhead = ReadAhead::Off);
    BoundedReader(const BoundedReader&) = delete;
    BoundedReader& operator=(const BoundedReader&) = delete;

    // Reading ahead may start later, once the data's end is to be read anyway.
    void setReadAhead(ReadAhead readAhead) { m_readAhead = readAhead; }

    // StreamSize only: the place in the stream, and the bytes left from there to the end.
    std::int64_t position() const { return m_start + m_used; }
    std::int64_t remaining() const;
    // Bytes used (read or skipped) since the reader started.
    std::int64_t used() const { return m_used; }

    // Whether count more bytes are there. A reader bounded by the stream's end reads ahead to
    // find out, so it answers for counts up to 64 KB only.
    bool has(std::uint64_t count) { return count <= buffered() || hasBeyondBuffer(count); }
    // Whether no byte is left.
    bool atEnd() { return !has(1); }

    // Fields already at hand are copied inline: records of a few bytes cost no call each.
    void bytes(void* out, std::size_t count) {
        if (count != 0 && count <= buffered()) {
            std::memcpy(out, m_buffer.data() + m_at, count);
            take(count);
            return;
        }
        bytesBeyondBuffer(out, count);
    }
    // As many bytes as there are, up to count; never fails.
    std::size_t readSome(void* out, std::size_t count);
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return std::int32_t(u32()); }
    std::int64_t i64();
    std::string text(std::size_t length);
    // Moves on count bytes without using them.
    void skip(std::int64_t count);

    // The bytes at hand without moving on: empty only at the end of the data. For scanning many
    // bytes at a time; consume() then moves on by at most the window's size.
    std::span<const std::uint8_t> window();
    void consume(std::size_t count);

    // Puts the stream back where the fields used end, returning what was read ahead. A stream
    // that cannot seek back (a pipe) keeps its place: nothing reads it again anyway.
    void giveBack();

    [[noreturn]] void fail() const;

private:
    std::size_t buffered() const { return m_end - m_at; }
    bool hasBeyondBuffer(std::uint64_t count);
    void bytesBeyondBuffer(void* out, std::size_t count);
    // Reads until at least count bytes (count <= BlockSize) are at hand, or the data ends.
    bool fill(std::size_t count);
    void take(std::size_t count) {
        m_at += count;
        m_used += std::int64_t(count);
    }

    Stream& m_stream;
    std::string m_failure;
    Bound m_bound;
    ReadAhead m_readAhead;
    std::int64_t m_start = 0;  // the stream's position when the reader started (StreamSize)
    std::int64_t m_used = 0;   // bytes handed out or skipped
    std::int64_t m_unread = 0; // StreamSize: bytes of the data not yet taken from the stream
    bool m_streamDry = false;  // the stream gave less than asked: nothing more will come
    std::vector<std::uint8_t> m_buffer; // bytes taken from the stream, [m_at, m_end) unused
    std::size_t m_at = 0;
    std::size_t m_end = 0;
};

} // namespace tvx
