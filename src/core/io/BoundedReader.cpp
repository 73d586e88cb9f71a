/*
 * Implements the reader's slower paths: filling the buffer from the stream, reads that reach past
 * the buffered bytes, skipping, and returning bytes read ahead. All of them share the buffer
 * state. m_buffer holds bytes taken from the stream, and [m_at, m_end) are the ones not yet handed
 * out. m_used counts bytes handed out or skipped. Under StreamSize, m_unread counts the bytes of
 * the data still in the stream. m_streamDry records that the stream once gave less than asked.
 * StreamSize checks are answered from these counts alone, while StreamEnd checks must call fill().
 * Every shortfall ends in fail(), which throws the failure text given at construction.
 */
#include "core/io/BoundedReader.h"

#include "core/Error.h"
#include "core/io/LittleEndian.h"
#include "core/io/Stream.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tvx {

namespace {

// Buffer size in Blocks mode, the largest count a StreamEnd reader can check ahead, and the piece
// size used by text() and skip().
constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

BoundedReader::BoundedReader(Stream& stream, std::string failure, Bound bound, ReadAhead readAhead)
    : m_stream(stream), m_failure(std::move(failure)), m_bound(bound), m_readAhead(readAhead) {
    // Only a StreamSize reader records its start and the bytes left. A position already past the
    // size leaves m_unread at 0 rather than negative: at position 100 in a stream of size 80,
    // nothing is left.
    if (bound == Bound::StreamSize) {
        m_start = stream.position();
        const std::int64_t size = stream.size();
        m_unread = size > m_start ? size - m_start : 0;
    }
}

void BoundedReader::fail() const {
    throw Error(m_failure);
}

std::int64_t BoundedReader::remaining() const {
    assert(m_bound == Bound::StreamSize);
    // Bytes still in the stream plus bytes buffered but not handed out: m_unread 1000 and 24
    // buffered give 1024.
    return m_unread + std::int64_t(buffered());
}

bool BoundedReader::hasBeyondBuffer(std::uint64_t count) {
    // StreamSize answers from the counts without touching the stream; StreamEnd has to read ahead
    // to find out.
    if (m_bound == Bound::StreamSize) return count <= std::uint64_t(remaining());
    assert(count <= BlockSize);
    return fill(std::size_t(count));
}

// Makes at most one stream read per call; a StreamEnd reader reports false once the stream has run
// dry.
bool BoundedReader::fill(std::size_t count) {
    if (buffered() >= count) return true;
    if (m_streamDry) return false;
    // Moves the unused bytes to the front so the read appends right after them. With m_at 60000
    // and m_end 65536, 5536 bytes move to offset 0, and a Blocks read then asks for 60000 more.
    if (m_at != 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_at, buffered());
        m_end -= m_at;
        m_at = 0;
    }
    // In Off mode the buffer holds only what was asked for, so the stream is never read past the
    // fields requested.
    const std::size_t capacity = m_readAhead == ReadAhead::Blocks ? BlockSize : count;
    if (m_buffer.size() < capacity) m_buffer.resize(capacity);
    std::size_t want = capacity - m_end;
    if (m_bound == Bound::StreamSize)
        want = std::size_t(std::min<std::int64_t>(m_unread, std::int64_t(want)));
    // No room to read, or nothing left of the bounded data: return without calling the stream.
    if (want == 0) return false;
    const std::size_t got = m_stream.readSome(m_buffer.data() + m_end, want);
    m_end += got;
    if (m_bound == Bound::StreamSize) m_unread -= std::int64_t(got);
    // Zeroing m_unread makes remaining() count only the buffered bytes from now on, and every
    // later fill() stops at the check above.
    if (got < want) {
        m_streamDry = true; // it gave less than it has, or than its size said: no more will come
        m_unread = 0;
    }
    return buffered() >= count;
}

void BoundedReader::bytesBeyondBuffer(void* out, std::size_t count) {
    if (count == 0) return;
    // Checked first, so a count larger than the data fails before any bytes are taken.
    if (m_bound == Bound::StreamSize && !has(count)) fail();
    // Covers a StreamEnd reader running out, and a StreamSize stream that gives less than its size
    // promised.
    if (readSome(out, count) != count) fail();
}

std::size_t BoundedReader::readSome(void* out, std::size_t count) {
    // Clamping to remaining() keeps StreamSize reads inside the data, so a short return means the
    // data ended.
    if (m_bound == Bound::StreamSize)
        count = std::size_t(std::min<std::int64_t>(std::int64_t(count), remaining()));
    auto* to = static_cast<std::uint8_t*>(out);
    std::size_t done = std::min(count, buffered());
    if (done) std::memcpy(to, m_buffer.data() + m_at, done);
    take(done);
    while (done < count && !m_streamDry) {
        const std::size_t rest = count - done;
        if (m_readAhead == ReadAhead::Blocks && rest < BlockSize) {
            // Small reads go through the block, so that the next fields find their bytes at hand.
            fill(rest);
            const std::size_t n = std::min(rest, buffered());
            std::memcpy(to + done, m_buffer.data() + m_at, n);
            take(n);
            done += n;
            // After emptying the buffer above, fill() either brings all of rest or the data has
            // ended, so the loop stops here in both cases.
            break;
        }
        // Large reads go straight to the caller's memory.
        const std::size_t got = m_stream.readSome(to + done, rest);
        if (m_bound == Bound::StreamSize) m_unread -= std::int64_t(got);
        if (got < rest) {
            m_streamDry = true;
            m_unread = 0;
        }
        m_used += std::int64_t(got);
        done += got;
    }
    return done;
}

std::uint8_t BoundedReader::u8() {
    std::uint8_t v;
    bytes(&v, 1);
    return v;
}

std::uint16_t BoundedReader::u16() {
    std::uint8_t v[2];
    bytes(v, 2);
    return le::u16(v);
}

std::uint32_t BoundedReader::u32() {
    std::uint8_t v[4];
    bytes(v, 4);
    return le::u32(v);
}

std::int64_t BoundedReader::i64() {
    std::uint8_t v[8];
    bytes(v, 8);
    return std::int64_t(le::u64(v));
}

std::string BoundedReader::text(std::size_t length) {
    // Asked first, so that a length field larger than the data takes no memory.
    if (m_bound == Bound::StreamSize && !has(length)) fail();
    std::string s;
    if (m_bound == Bound::StreamEnd && length > BlockSize) {
        // Nothing tells how much is there: the text grows with the bytes that come.
        for (std::size_t at = 0; at < length;) {
            const std::size_t n = std::min(BlockSize, length - at);
            s.resize(at + n);
            bytes(s.data() + at, n);
            at += n;
        }
        return s;
    }
    // For StreamSize the length was checked above; a StreamEnd text of up to BlockSize is
    // allocated at once.
    s.resize(length);
    bytes(s.data(), length);
    return s;
}

void BoundedReader::skip(std::int64_t count) {
    if (count < 0) fail();
    if (m_bound == Bound::StreamSize) {
        // The buffered part is dropped first; whatever remains lies in the stream, and the stream
        // is moved straight to position(). Example: m_start 10, m_used 50, 20 bytes buffered, skip
        // 100. take(20) makes m_used 70, the rest 80 makes it 150, and the stream moves to 160 —
        // that is, from 80 on by 80.
        if (!has(std::uint64_t(count))) fail();
        const std::size_t fromBuffer =
            std::size_t(std::min<std::int64_t>(count, std::int64_t(buffered())));
        take(fromBuffer);
        const std::int64_t rest = count - std::int64_t(fromBuffer);
        if (rest > 0) {
            m_unread -= rest;
            m_used += rest;
            m_stream.seek(position(), SeekOrigin::Begin);
        }
        return;
    }
    // A stream without a size may not seek either: the bytes are read and dropped.
    for (std::int64_t rest = count; rest > 0;) {
        const std::size_t want = std::size_t(std::min<std::int64_t>(rest, std::int64_t(BlockSize)));
        // In Off mode this reads exactly want bytes; a zero n means the stream gave nothing more.
        fill(want);
        const std::size_t n = std::min(want, buffered());
        if (n == 0) fail();
        take(n);
        rest -= std::int64_t(n);
    }
}

std::span<const std::uint8_t> BoundedReader::window() {
    // Fills only when empty, so in Off mode the window is a single byte; Blocks mode gives up to
    // 64 KB.
    if (buffered() == 0) fill(1);
    return {m_buffer.data() + m_at, buffered()};
}

void BoundedReader::consume(std::size_t count) {
    assert(count <= buffered());
    take(count);
}

void BoundedReader::giveBack() {
    const std::size_t unused = buffered();
    if (unused == 0) return;
    // Cleared before seeking, so even when the seek fails the reader holds nothing ahead. The
    // StreamSize count grows back by the same amount, so remaining() stays unchanged.
    m_at = m_end = 0;
    if (m_bound == Bound::StreamSize) m_unread += std::int64_t(unused);
    try {
        // The stream sits unused bytes past the last byte handed out; stepping back by that many
        // puts it at position().
        m_stream.seek(-std::int64_t(unused), SeekOrigin::Current);
    } catch (const Error&) {
        // A stream that cannot seek back (a pipe) is not read again anyway.
    }
}

} // namespace tvx
