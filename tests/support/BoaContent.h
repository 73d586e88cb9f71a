#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace tvx::testing {

// Decompressed BOA content written by hand, field by field, for tests that need exact bytes or
// data the encoder never makes (damaged runs, other versions, other magic).
struct BoaContent {
    std::vector<std::uint8_t> bytes;

    BoaContent& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    BoaContent& u16(std::uint16_t v) { return u8(std::uint8_t(v)).u8(std::uint8_t(v >> 8)); }
    BoaContent& u32(std::uint32_t v) { return u16(std::uint16_t(v)).u16(std::uint16_t(v >> 16)); }
    BoaContent& text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    BoaContent& header(std::uint16_t w, std::uint16_t h, std::uint8_t version = 1,
                       const std::string& title = "", std::uint32_t interval = 100) {
        return text("BOA")
            .u8(version)
            .u16(w)
            .u16(h)
            .u32(interval)
            .u16(std::uint16_t(title.size()))
            .text(title);
    }
    BoaContent& frame() { return u8(0x01); }
    BoaContent& run(std::uint16_t x, std::uint16_t y, std::uint32_t count, std::uint32_t rgb) {
        u8(0).u16(x).u16(y).u32(count);
        for (std::uint32_t i = 0; i < count; ++i)
            u8(std::uint8_t(rgb)).u8(std::uint8_t(rgb >> 8)).u8(std::uint8_t(rgb >> 16));
        return *this;
    }

    // The content as one zlib stream at level 9, as a BOA file holds it.
    std::vector<std::uint8_t> compressed() const {
        std::vector<std::uint8_t> out(compressBound(uLong(bytes.size())));
        uLongf size = uLongf(out.size());
        if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 9) != Z_OK)
            throw std::runtime_error("compress2 failed");
        out.resize(size);
        return out;
    }
};

} // namespace tvx::testing
