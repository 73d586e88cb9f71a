/*
 * GifParser keeps a reference to the bytes and a read position, and every read goes through take,
 * which throws std::runtime_error if the data runs out. parse reads the header and the logical
 * screen, then reads blocks until the trailer. A graphic control extension is held as the pending
 * frame until the next image descriptor takes it. ParseGif runs one parse over a temporary parser.
 */
#pragma once

// A small GIF89a reader for the tests, written from the format's description alone: it walks
// the blocks, keeps the extensions it meets and decodes each image's LZW data, so that the
// writer's output is checked by something that shares none of its code.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvx::testing {

// One image descriptor, together with the graphic control extension that came before it, if any.
struct GifFileFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, the local table or else the global one
    bool localPalette = false;
    bool hasControl = false;
    int delay = 0;             // hundredths of a second
    int transparentIndex = -1; // -1: no transparency flag
    int disposal = 0;
    std::vector<std::uint8_t> indices;
};

struct GifFile {
    std::string version; // "GIF87a" or "GIF89a"
    int width = 0, height = 0;
    std::vector<std::uint32_t> globalPalette;
    int loopExtensions = 0; // NETSCAPE2.0 blocks
    // -1 while no loop block has been read.
    int loopCount = -1;
    int loopBeforeFrame = -1; // the number of frames read before the first loop block
    std::vector<GifFileFrame> frames;
};

class GifParser {
public:
    // Only a reference is kept, so the bytes must outlive the parser.
    explicit GifParser(const std::vector<std::uint8_t>& bytes) : m_b(bytes) {}

    GifFile parse() {
        GifFile gif;
        gif.version = std::string(reinterpret_cast<const char*>(take(6)), 6);
        gif.width = u16();
        gif.height = u16();
        const int packed = u8();
        u8(); // background colour index
        u8(); // aspect ratio
        // Bit 7 of the packed byte flags a global table, and the low 3 bits give its size.
        if (packed & 0x80) gif.globalPalette = table(packed & 7);
        GifFileFrame pending;
        for (;;) {
            // 0x3B is the trailer, 0x21 starts an extension and 0x2C starts an image descriptor.
            // Any other byte throws.
            const int introducer = u8();
            if (introducer == 0x3B) return gif;
            if (introducer == 0x21) {
                const int label = u8();
                std::vector<std::uint8_t> data = subBlocks();
                // The graphic control data is 4 bytes: a packed byte (bit 0 is the transparency
                // flag, bits 2 to 4 the disposal method), the delay as little-endian 16 bits, and
                // the transparent index.
                if (label == 0xF9) {
                    if (data.size() != 4)
                        throw std::runtime_error("graphic control of " +
                                                 std::to_string(data.size()));
                    pending.hasControl = true;
                    pending.disposal = (data[0] >> 2) & 7;
                    pending.delay = data[1] | data[2] << 8;
                    pending.transparentIndex = (data[0] & 1) ? data[3] : -1;
                } else if (label == 0xFF && data.size() == 11 + 3 &&
                           std::string(data.begin(), data.begin() + 11) == "NETSCAPE2.0") {
                    // The identifier is one sub-block of 11 bytes, the data one of 3: {1, lo, hi}.
                    ++gif.loopExtensions;
                    // Byte 11 is the sub-block id 1, and bytes 12 and 13 hold the little-endian
                    // loop count.
                    gif.loopCount = data[12] | data[13] << 8;
                    if (gif.loopBeforeFrame < 0) gif.loopBeforeFrame = int(gif.frames.size());
                }
                continue;
            }
            if (introducer != 0x2C)
                throw std::runtime_error("unknown block " + std::to_string(introducer));
            // A control applies to the next image only, so the pending frame is cleared once it is
            // used.
            GifFileFrame frame = pending;
            pending = GifFileFrame();
            frame.left = u16();
            frame.top = u16();
            frame.width = u16();
            frame.height = u16();
            const int flags = u8();
            // Interlaced images are refused, because the indices are kept in the order they are
            // decoded.
            if (flags & 0x40) throw std::runtime_error("interlaced");
            frame.localPalette = (flags & 0x80) != 0;
            frame.palette = frame.localPalette ? table(flags & 7) : gif.globalPalette;
            const int minimumCodeSize = u8();
            frame.indices = lzw(minimumCodeSize, subBlocks(),
                                std::size_t(frame.width) * std::size_t(frame.height));
            gif.frames.push_back(std::move(frame));
        }
    }

private:
    const std::uint8_t* take(std::size_t n) {
        // Comparing against the bytes left avoids the overflow that m_at + n could cause.
        if (m_b.size() - m_at < n) throw std::runtime_error("GIF ends early");
        const std::uint8_t* p = &m_b[m_at];
        m_at += n;
        return p;
    }
    int u8() { return *take(1); }
    int u16() {
        const std::uint8_t* p = take(2);
        return p[0] | p[1] << 8;
    }
    std::vector<std::uint32_t> table(int sizeBits) {
        // A size field of n means 2 << n entries, for example 7 means 256.
        std::vector<std::uint32_t> colours(std::size_t(2) << sizeBits);
        for (auto& c : colours) {
            const std::uint8_t* p = take(3);
            c = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        }
        return colours;
    }
    std::vector<std::uint8_t> subBlocks() {
        std::vector<std::uint8_t> data;
        // Each sub-block is prefixed by its length, and a length of zero ends the sequence.
        for (int size = u8(); size != 0; size = u8()) {
            const std::uint8_t* p = take(std::size_t(size));
            data.insert(data.end(), p, p + size);
        }
        return data;
    }
    static std::vector<std::uint8_t> lzw(int minimum, const std::vector<std::uint8_t>& data,
                                         std::size_t pixels) {
        // With a minimum code size of 8, clear is 256, end is 257 and the first free code is 258.
        // Before the first clear code, the dictionary starts in the same state.
        const int clear = 1 << minimum, end = clear + 1;
        std::vector<std::vector<std::uint8_t>> dictionary;
        const auto reset = [&] {
            dictionary.assign(std::size_t(clear) + 2, {});
            for (int i = 0; i < clear; ++i)
                dictionary[std::size_t(i)] = {std::uint8_t(i)};
        };
        reset();
        // Codes start one bit wider than the minimum code size. previous is -1 right after a
        // clear, when there is no string to extend.
        int size = minimum + 1, previous = -1;
        std::size_t bit = 0;
        std::vector<std::uint8_t> out;
        while (bit + std::size_t(size) <= data.size() * 8) {
            int code = 0;
            for (int i = 0; i < size; ++i, ++bit)
                code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
            if (code == clear) {
                reset();
                size = minimum + 1;
                previous = -1;
                continue;
            }
            if (code == end) break;
            std::vector<std::uint8_t> entry;
            if (code < int(dictionary.size()) && !dictionary[std::size_t(code)].empty())
                entry = dictionary[std::size_t(code)];
            else if (code == int(dictionary.size()) && previous >= 0) {
                entry = dictionary[std::size_t(previous)];
                entry.push_back(entry.front());
            } else
                throw std::runtime_error("bad LZW code");
            out.insert(out.end(), entry.begin(), entry.end());
            // Each code after the first adds the previous string plus the first byte of this one,
            // until the table holds 4096 entries.
            if (previous >= 0 && dictionary.size() < 4096) {
                auto added = dictionary[std::size_t(previous)];
                added.push_back(entry.front());
                dictionary.push_back(std::move(added));
                // dictionary.size() is the next free code. Once it reaches 1 << size, codes grow
                // one bit wider, up to 12 bits.
                if (int(dictionary.size()) == (1 << size) && size < 12) ++size;
            }
            previous = code;
        }
        // The decoded data must fill the frame exactly, width × height indices.
        if (out.size() != pixels)
            throw std::runtime_error("image holds " + std::to_string(out.size()) + " pixels");
        return out;
    }

    const std::vector<std::uint8_t>& m_b;
    std::size_t m_at = 0;
};

inline GifFile ParseGif(const std::vector<std::uint8_t>& bytes) {
    return GifParser(bytes).parse();
}

} // namespace tvx::testing
