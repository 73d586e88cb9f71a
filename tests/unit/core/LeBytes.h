#pragma once

// Builds the bytes of hand-made test files field by field, little-endian.

#include <cstdint>
#include <string>
#include <vector>

struct LeBytes {
    std::vector<std::uint8_t> v;

    LeBytes& u8(std::uint8_t x) {
        v.push_back(x);
        return *this;
    }
    LeBytes& u16(std::uint16_t x) { return u8(std::uint8_t(x)).u8(std::uint8_t(x >> 8)); }
    LeBytes& u32(std::uint32_t x) { return u16(std::uint16_t(x)).u16(std::uint16_t(x >> 16)); }
    LeBytes& i64(std::int64_t x) {
        return u32(std::uint32_t(std::uint64_t(x))).u32(std::uint32_t(std::uint64_t(x) >> 32));
    }
    // The characters as they are, no length.
    LeBytes& text(const std::string& s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    LeBytes& bytes(const std::vector<std::uint8_t>& b) {
        v.insert(v.end(), b.begin(), b.end());
        return *this;
    }
    // A length byte, then the characters (the window layout record's texts).
    LeBytes& counted(const std::string& s) { return u8(std::uint8_t(s.size())).text(s); }
    // A 64-bit length, then the bytes (a tutorial file's parts).
    LeBytes& part(const std::string& s) { return i64(std::int64_t(s.size())).text(s); }
    // A RIFF chunk: id, 32-bit length, body, a pad byte after an odd body.
    LeBytes& chunk(const char* id, const std::vector<std::uint8_t>& body) {
        text(std::string(id, 4)).u32(std::uint32_t(body.size())).bytes(body);
        return body.size() % 2 ? u8(0) : *this;
    }
    // The head of a RIFF wave file, with a size of 0: readers do not trust it anyway.
    LeBytes& riff() { return text("RIFF").u32(0).text("WAVE"); }
};
