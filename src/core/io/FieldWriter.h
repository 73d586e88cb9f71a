#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tvx {

class Stream;

// Writes little-endian fields to a stream, the writing side of BoundedReader. Small fields gather
// in a block of up to 64 KB, so that a format of many small records costs one stream write per
// block; large byte spans go to the stream directly. flush() hands over what has gathered; the
// destructor does not, because a failed write must reach the caller: call flush() at the end.
class FieldWriter {
public:
    explicit FieldWriter(Stream& stream);
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;

    void bytes(const void* data, std::size_t count);
    void u8(std::uint8_t value);
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void i32(std::int32_t value) { u32(std::uint32_t(value)); }
    void i64(std::int64_t value);
    void text(std::string_view text) { bytes(text.data(), text.size()); }

    // Throws the stream's write error ("Stream write error").
    void flush();

private:
    Stream& m_stream;
    std::vector<std::uint8_t> m_block;
    std::size_t m_used = 0;
};

} // namespace tvx
