#pragma once

#include <cstdint>
#include <string>

namespace tvx {

class Stream;

// Reads little-endian fields from a stream whose end is known, asking before every read whether
// the bytes are there. Whatever is missing (the data ends early, the stream gives less than it
// said) throws Error with the failure text given by the format, so a parser has one way to fail.
class BoundedReader {
public:
    // Bounded by the stream's size: the bytes from its current position to its end.
    BoundedReader(Stream& stream, std::string failure);

    std::int64_t remaining() const { return m_remaining; }
    std::int64_t position() const { return m_position; }
    bool has(std::uint64_t count) const { return count <= std::uint64_t(m_remaining); }

    void bytes(void* out, std::size_t count);
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int64_t i64();
    std::string text(std::size_t length);
    // Moves on count bytes without reading them.
    void skip(std::int64_t count);

    [[noreturn]] void fail() const;

private:
    void need(std::uint64_t count) const;

    Stream& m_stream;
    std::string m_failure;
    std::int64_t m_position;
    std::int64_t m_remaining;
};

} // namespace tvx
