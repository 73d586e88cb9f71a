/*
 * Packs and unpacks little-endian integers byte by byte with shifts, so the result is the same on
 * any host byte order and p needs no alignment. The lowest byte comes first: bytes 0x34 0x12 give
 * 0x1234. 64-bit values are two 32-bit halves, low half first.
 */
#pragma once

#include <cstdint>

namespace tvx::le {

// Little-endian fields of the system's binary formats, read from and written to byte arrays.
inline std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
inline std::uint32_t u32(const std::uint8_t* p) {
    // Widening before shifting keeps a high bit in p[3] out of int's sign bit.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline std::uint64_t u64(const std::uint8_t* p) {
    return std::uint64_t(u32(p)) | std::uint64_t(u32(p + 4)) << 32;
}
inline void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
inline void put64(std::uint8_t* p, std::uint64_t v) {
    put32(p, std::uint32_t(v));
    put32(p + 4, std::uint32_t(v >> 32));
}

} // namespace tvx::le
