#pragma once

#include "core/io/Stream.h"

namespace tvx {

// A byte range [start, start + size) of another stream, seen as a stream of its own: positions
// run from 0 to size, reads stop at the end of the part and seeks are clamped into it.
//
// Every read seeks the source first, so several part streams may share one source and be read in
// any interleaving. The source stays owned by the caller. Writing is not possible.
class TPartStream : public Stream {
public:
    // start and size must not be negative.
    TPartStream(Stream& source, std::int64_t start, std::int64_t size);

    std::size_t read(void* buffer, std::size_t count) override;
    // Writes nothing and returns 0 (so writeBuffer throws "Stream write error").
    std::size_t write(const void* buffer, std::size_t count) override;
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t size() override { return m_size; }

    std::int64_t start() const { return m_start; }

private:
    Stream& m_source;
    std::int64_t m_start;
    std::int64_t m_size;
    std::int64_t m_position = 0;
};

} // namespace tvx
