#include "core/io/BoundedReader.h"

#include "core/Error.h"
#include "core/io/LittleEndian.h"
#include "core/io/Stream.h"

namespace tvx {

BoundedReader::BoundedReader(Stream& stream, std::string failure)
    : m_stream(stream), m_failure(std::move(failure)), m_position(stream.position()) {
    const std::int64_t size = stream.size();
    m_remaining = size > m_position ? size - m_position : 0;
}

void BoundedReader::fail() const {
    throw Error(m_failure);
}

void BoundedReader::need(std::uint64_t count) const {
    if (!has(count)) fail();
}

void BoundedReader::bytes(void* out, std::size_t count) {
    need(count);
    if (m_stream.readSome(out, count) != count) fail();
    m_position += std::int64_t(count);
    m_remaining -= std::int64_t(count);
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
    need(length);
    std::string s(length, '\0');
    bytes(s.data(), length);
    return s;
}

void BoundedReader::skip(std::int64_t count) {
    if (count < 0) fail();
    need(std::uint64_t(count));
    m_position += count;
    m_remaining -= count;
    m_stream.seek(m_position, SeekOrigin::Begin);
}

} // namespace tvx
