/*
 * Shows a byte window of another stream as its own read-only stream, with reads and seeks done by
 * the shared window helpers over the source.
 */
#include "core/formats/TPartStream.h"

#include <cassert>
#include <cstdint>

namespace tvx {

TPartStream::TPartStream(Stream& source, std::int64_t start, std::int64_t size)
    : m_source(source), m_start(start), m_size(size) {
    // The last test keeps start + size from overflowing.
    assert(start >= 0 && size >= 0 && start <= INT64_MAX - size);
}

std::size_t TPartStream::read(void* buffer, std::size_t count) {
    return readWindow(m_source, m_start, m_size, m_position, buffer, count);
}

std::size_t TPartStream::write(const void*, std::size_t) {
    return 0;
}

std::int64_t TPartStream::seek(std::int64_t offset, SeekOrigin origin) {
    m_position = clampedSeek(m_position, m_size, offset, origin);
    return m_position;
}

} // namespace tvx
