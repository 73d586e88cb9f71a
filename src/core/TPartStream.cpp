/*
 * Shows bytes start to start + size of another stream as a read-only stream of its own; each read
 * first seeks the source to start plus its own position, so other users may move the source
 * between reads.
 */
#include "TPartStream.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace tvx {

TPartStream::TPartStream(Stream& source, std::int64_t start, std::int64_t size)
    : m_source(source), m_start(start), m_size(size) {
    assert(start >= 0 && size >= 0 && start <= INT64_MAX - size);
}

std::size_t TPartStream::read(void* buffer, std::size_t count) {
    const std::int64_t left = m_size - m_position;
    if (left <= 0 || count == 0) return 0;
    // Size 10, position 8 and count 5 give want 2.
    const std::size_t want = std::uint64_t(left) < count ? std::size_t(left) : count;
    m_source.seek(m_start + m_position, SeekOrigin::Begin);
    const std::size_t got = m_source.read(buffer, want);
    m_position += std::int64_t(got);
    return got;
}

std::size_t TPartStream::write(const void*, std::size_t) {
    return 0;
}

std::int64_t TPartStream::seek(std::int64_t offset, SeekOrigin origin) {
    m_position = clampedSeek(m_position, m_size, offset, origin);
    return m_position;
}

} // namespace tvx
