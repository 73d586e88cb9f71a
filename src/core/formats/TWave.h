#pragma once

#include "core/formats/WaveFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tvx {

class Stream;

// What a wave file's header tells about it, read without its samples.
struct TWaveHeader {
    TWaveFormat format;
    // The bytes of sound: the data chunk's length, cut to what the file holds.
    std::uint64_t dataSize = 0;

    int StandardFormat() const { return StandardFormatNumber(format); }
    std::string FormatText(char decimalSeparator = '.') const {
        return WaveFormatText(format, decimalSeparator);
    }
};

// A whole RIFF wave file held in memory: it finds its format chunk and its data chunk, tells its
// standard format number, converts itself to a standard format and saves itself unchanged apart
// from that conversion.
//
// Chunks other than "fmt " and "data" are skipped (each padded to an even length); a data chunk
// that claims more bytes than the file has is cut to what is there. Memory is sized by the bytes
// actually read, never by a header field. The samples convert when they are PCM of 8 or 16 bits:
// format tag 1, or the extensible format (0xFFFE) whose sub-format is PCM.
class TWave {
public:
    // A RIFF file's sizes are 32-bit: anything larger is no wave file.
    static constexpr std::uint64_t MaxFileSize = 0xFFFFFFFFull + 8;

    TWave() = default;

    // The header of the wave file from the stream's position to its end, found the way a load
    // finds it but reading only the chunk heads and the format chunk, however large the file.
    // Throws what a load throws.
    static TWaveHeader ReadHeader(Stream& stream);

    // Throws the file's open error, or Error "Invalid wave file: ..." saying what is wrong. A
    // failed load leaves the object as it was.
    void LoadFromFile(const std::string& path);
    // Reads from the stream's position to its end.
    void LoadFromStream(Stream& stream);
    void LoadFromBytes(std::vector<std::uint8_t> bytes);
    void SaveToFile(const std::string& path) const;
    void SaveToStream(Stream& stream) const;

    // A wave file of these samples, with a 16-byte format chunk.
    static TWave FromPcm(const TWaveFormat& format, const std::uint8_t* data, std::size_t size);

    bool Empty() const { return m_bytes.empty(); }
    const TWaveFormat& Format() const { return m_format; }
    int StandardFormat() const { return StandardFormatNumber(m_format); }
    std::string FormatText(char decimalSeparator = '.') const {
        return WaveFormatText(m_format, decimalSeparator);
    }
    const std::uint8_t* Data() const { return m_bytes.data() + m_dataOffset; }
    std::size_t DataSize() const { return m_dataSize; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    // Converts to standard format number (1..20); true on success. A format chunk that already
    // is that format byte for byte leaves everything untouched. Otherwise the object becomes a
    // wave file of the target format chunk and the converted data (other chunks are dropped).
    // A conversion that cannot be done returns false and leaves the object as it was.
    bool ConvertTo(int standardNumber);

private:
    std::vector<std::uint8_t> m_bytes;
    TWaveFormat m_format;
    bool m_pcmSamples = false; // PCM, plain or extensible
    std::size_t m_formatOffset = 0;
    std::size_t m_formatSize = 0;
    std::size_t m_dataOffset = 0;
    std::size_t m_dataSize = 0;
};

} // namespace tvx
