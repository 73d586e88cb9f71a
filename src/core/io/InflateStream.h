#pragma once

#include "core/io/Stream.h"

#include <memory>
#include <vector>

struct z_stream_s;

namespace tvx {

// Reads one zlib stream (RFC 1950) from a source stream, pulling compressed input in 64 KB blocks
// and inflating on demand. The source stays owned by the caller.
//
// read() returns fewer bytes than asked only at the end of the data: after the zlib stream's end,
// or when the source runs dry first (a recording whose writing never finished). Damaged compressed data throws ZlibError, and every later read throws it again.
class InflateStream : public Stream {
public:
    explicit InflateStream(Stream& source);
    ~InflateStream() override;
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    // Only reports the position (bytes inflated so far); moving is not possible.
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override;

    // Inflates and drops up to count bytes; returns how many were there.
    std::uint64_t skip(std::uint64_t count);

private:
    bool atEnd() const { return m_finished || m_truncated; }

    Stream& m_source;
    std::unique_ptr<z_stream_s> m_zs;
    std::vector<unsigned char> m_input;
    std::int64_t m_total = 0;
    bool m_finished = false;
    bool m_truncated = false;
    bool m_failed = false;
};

} // namespace tvx
