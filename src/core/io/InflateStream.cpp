/*
 * Decompresses one zlib stream from the source on demand. read() refills m_input from the source
 * once zlib has used it all, then inflates straight into the caller's buffer. Three flags record
 * how reading stopped: the zlib end was reached, the source gave nothing more, or the data was
 * damaged; the last makes every later read throw. skip() is built on read(), and seek() only
 * reports m_total.
 */
#include "core/io/InflateStream.h"

#include "core/Error.h"

#include <zlib.h>

namespace tvx {

namespace {
constexpr std::size_t BlockSize = 64 * 1024;
}

InflateStream::InflateStream(Stream& source)
    : m_source(source), m_zs(std::make_unique<z_stream>()), m_input(BlockSize) {
    if (inflateInit(m_zs.get()) != Z_OK)
        throw ZlibError();
}

InflateStream::~InflateStream() { inflateEnd(m_zs.get()); }

std::size_t InflateStream::read(void* buffer, std::size_t count) {
    if (m_failed)
        throw ZlibError();
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count && !atEnd()) {
        if (m_zs->avail_in == 0) {
            const std::size_t got = m_source.read(m_input.data(), m_input.size());
            // A source with no more bytes ends reading without an error; read() returns what it
            // has.
            if (got == 0) {
                m_truncated = true;
                break;
            }
            m_zs->next_in = m_input.data();
            m_zs->avail_in = uInt(got);
        }
        // zlib counts in uInt; hand it at most 1 GB at a time.
        const std::size_t want = std::min<std::size_t>(count - done, 1u << 30);
        m_zs->next_out = out + done;
        m_zs->avail_out = uInt(want);
        const int rc = inflate(m_zs.get(), Z_NO_FLUSH);
        const std::size_t produced = want - m_zs->avail_out;
        done += produced;
        m_total += std::int64_t(produced);
        if (rc == Z_STREAM_END) {
            m_finished = true;
        } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && m_zs->avail_in == 0)) {
            m_failed = true;
            throw ZlibError();
        }
    }
    return done;
}

std::uint64_t InflateStream::skip(std::uint64_t count) {
    // 16 KB of stack per round.
    unsigned char scratch[16 * 1024];
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(count - done, sizeof scratch));
        const std::size_t got = read(scratch, want);
        done += got;
        // A short read means the data ended, so fewer than count were there.
        if (got < want)
            break;
    }
    return done;
}

std::size_t InflateStream::write(const void*, std::size_t) { throw StreamWriteError(); }

std::int64_t InflateStream::seek(std::int64_t offset, SeekOrigin origin) {
    if (offset == 0 && origin == SeekOrigin::Current)
        return m_total;
    throw Error("Stream seek error");
}

} // namespace tvx
