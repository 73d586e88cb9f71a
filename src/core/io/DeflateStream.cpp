/*
 * Compresses the bytes written to it with zlib and writes the result to the destination stream.
 * write() gathers small pieces in m_input and passes a block or more straight to compress().
 * flushInput() drains the gathered bytes through the same path, and compress() drives the single
 * z_stream and empties m_output into the destination. The expected order is writes, any number of
 * flush() calls, then finish(); after finish(), writes and flushes throw. The destructor finishes
 * if needed and then releases zlib's state.
 */
#include "core/io/DeflateStream.h"

#include "core/Error.h"

#include <cstring>
#include <zlib.h>

namespace tvx {

namespace {
// Size of both the gathering block and the output block.
constexpr std::size_t BlockSize = 64 * 1024;
}

DeflateStream::DeflateStream(Stream& destination, int level, DeflateTuning tuning)
    : m_destination(destination), m_zs(std::make_unique<z_stream>()), m_input(BlockSize),
      m_output(BlockSize) {
    if (deflateInit(m_zs.get(), level) != Z_OK)
        throw Error("Invalid compression level");
    // Tuning applies only when maxChain is positive; otherwise the level's defaults stand.
    if (tuning.maxChain > 0)
        deflateTune(m_zs.get(), tuning.goodLength, tuning.maxLazy, tuning.niceLength,
                    tuning.maxChain);
}

DeflateStream::~DeflateStream() {
    try {
        finish();
    } catch (...) {
    }
    // Runs whether or not finish() threw, so zlib's state is always released.
    deflateEnd(m_zs.get());
}

std::size_t DeflateStream::read(void*, std::size_t) { throw StreamReadError(); }

std::size_t DeflateStream::write(const void* buffer, std::size_t count) {
    if (m_finished)
        throw StreamWriteError();
    const auto* in = static_cast<const unsigned char*>(buffer);
    // Counts uncompressed bytes taken in, the position seek() reports.
    m_total += std::int64_t(count);
    // Gathered bytes go out first so the order of the data is kept; the large piece is then
    // compressed from the caller's memory without a copy.
    if (count >= m_input.size()) {
        flushInput();
        compress(in, count, Z_NO_FLUSH);
        return count;
    }
    // After flushInput() the block is empty and count is smaller than it, so the copy fits.
    if (count > m_input.size() - m_inputUsed)
        flushInput();
    std::memcpy(m_input.data() + m_inputUsed, in, count);
    m_inputUsed += count;
    return count;
}

std::int64_t DeflateStream::seek(std::int64_t offset, SeekOrigin origin) {
    if (offset == 0 && origin == SeekOrigin::Current)
        return m_total;
    throw Error("Stream seek error");
}

void DeflateStream::flush() {
    if (m_finished)
        throw StreamWriteError();
    flushInput();
    compress(nullptr, 0, Z_SYNC_FLUSH);
}

void DeflateStream::finish() {
    if (m_finished)
        return;
    // Set before compressing, so a finish that throws is not tried again by the destructor.
    m_finished = true;
    flushInput();
    compress(nullptr, 0, Z_FINISH);
}

void DeflateStream::flushInput() {
    if (m_inputUsed == 0)
        return;
    compress(m_input.data(), m_inputUsed, Z_NO_FLUSH);
    m_inputUsed = 0;
}

void DeflateStream::compress(const unsigned char* data, std::size_t size, int flush) {
    // zlib counts in uInt; feed huge inputs in 1 GB pieces.
    do {
        const std::size_t piece = std::min<std::size_t>(size, 1u << 30);
        m_zs->next_in = const_cast<unsigned char*>(data);
        m_zs->avail_in = uInt(piece);
        // Only the last piece carries the requested flush. A 3 GB write goes as three 1 GB pieces;
        // a flush or finish with size 0 runs one empty piece.
        const int pieceFlush = piece == size ? flush : Z_NO_FLUSH;
        int rc;
        do {
            m_zs->next_out = m_output.data();
            m_zs->avail_out = uInt(m_output.size());
            rc = deflate(m_zs.get(), pieceFlush);
            if (rc == Z_STREAM_ERROR)
                throw Error("Error");
            const std::size_t produced = m_output.size() - m_zs->avail_out;
            if (produced)
                m_destination.writeBuffer(m_output.data(), produced);
        } while (m_zs->avail_out == 0 || (pieceFlush == Z_FINISH && rc != Z_STREAM_END));
        data += piece;
        size -= piece;
    } while (size > 0);
}

} // namespace tvx
