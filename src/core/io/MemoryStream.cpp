/*
 * Two streams share the position and read helpers. MemoryStream owns a growable vector, and its
 * writes overwrite the existing bytes first and then append. ConstMemoryStream reads a buffer
 * owned by the caller and refuses writes. A seek may put the position past the end: reads there
 * return 0, and a MemoryStream write fills the gap with zeros.
 */
#include "core/io/MemoryStream.h"

#include "core/Error.h"

#include <algorithm>
#include <cstring>

namespace tvx {

namespace {

std::size_t seekWithin(std::size_t position, std::size_t size, std::int64_t offset,
                       SeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = std::int64_t(position);
    else if (origin == SeekOrigin::End)
        base = std::int64_t(size);
    // Rejects a result below 0 or beyond INT64_MAX: position 10 with offset -11 from Current
    // throws.
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > INT64_MAX - base))
        throw Error("Stream seek error");
    // No check against size, so the position may lie past the end.
    return std::size_t(base + offset);
}

std::size_t readFrom(const std::uint8_t* data, std::size_t size, std::size_t& position,
                     void* buffer, std::size_t count) {
    if (position >= size)
        return 0;
    const std::size_t n = std::min(count, size - position);
    std::memcpy(buffer, data + position, n);
    position += n;
    return n;
}

} // namespace

std::size_t MemoryStream::read(void* buffer, std::size_t count) {
    return readFrom(m_bytes.data(), m_bytes.size(), m_position, buffer, count);
}

std::size_t MemoryStream::write(const void* buffer, std::size_t count) {
    if (count == 0)
        return 0;
    // Bytes between the old end and the position become zeros.
    if (m_position > m_bytes.size())
        m_bytes.resize(m_position, 0);
    // Size 10, position 8, count 5: 2 bytes are overwritten and 3 appended, giving size 13 and
    // position 13.
    const std::size_t overlap = std::min(count, m_bytes.size() - m_position);
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    if (overlap)
        std::memcpy(m_bytes.data() + m_position, in, overlap);
    m_bytes.insert(m_bytes.end(), in + overlap, in + count);
    m_position += count;
    return count;
}

std::int64_t MemoryStream::seek(std::int64_t offset, SeekOrigin origin) {
    m_position = seekWithin(m_position, m_bytes.size(), offset, origin);
    return std::int64_t(m_position);
}

std::size_t ConstMemoryStream::read(void* buffer, std::size_t count) {
    return readFrom(m_data, m_size, m_position, buffer, count);
}

std::size_t ConstMemoryStream::write(const void*, std::size_t) { throw StreamWriteError(); }

std::int64_t ConstMemoryStream::seek(std::int64_t offset, SeekOrigin origin) {
    m_position = seekWithin(m_position, m_size, offset, origin);
    return std::int64_t(m_position);
}

} // namespace tvx
