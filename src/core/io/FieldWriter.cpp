/*
 * Gathers fields into m_block and writes them to the stream block by block; every field method
 * goes through bytes(), and flush() writes what has gathered.
 */
#include "core/io/FieldWriter.h"

#include "core/io/LittleEndian.h"
#include "core/io/Stream.h"

#include <cstring>

namespace tvx {

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

FieldWriter::FieldWriter(Stream& stream) : m_stream(stream) {}

void FieldWriter::bytes(const void* data, std::size_t count) {
    if (count == 0) return;
    // With m_used 65000 and count 1000 the block is written first, then the 1000 bytes start a new
    // one; a block or more goes straight to the stream.
    if (count > BlockSize - m_used) {
        flush();
        if (count >= BlockSize) {
            m_stream.writeBuffer(data, count);
            return;
        }
    }
    // The block is allocated at the first buffered write.
    if (m_block.empty()) m_block.resize(BlockSize);
    std::memcpy(m_block.data() + m_used, data, count);
    m_used += count;
}

void FieldWriter::u8(std::uint8_t value) {
    bytes(&value, 1);
}

void FieldWriter::u16(std::uint16_t value) {
    std::uint8_t v[2];
    le::put16(v, value);
    bytes(v, 2);
}

void FieldWriter::u32(std::uint32_t value) {
    std::uint8_t v[4];
    le::put32(v, value);
    bytes(v, 4);
}

void FieldWriter::i64(std::int64_t value) {
    std::uint8_t v[8];
    le::put64(v, std::uint64_t(value));
    bytes(v, 8);
}

void FieldWriter::flush() {
    if (m_used == 0) return;
    const std::size_t used = m_used;
    // Reset before writing, so when writeBuffer throws, those bytes are dropped instead of written
    // again by a later flush.
    m_used = 0;
    m_stream.writeBuffer(m_block.data(), used);
}

} // namespace tvx
