/*
 * Reads and patches the Scale, Rate and Quality fields of an AVI file's first video stream header
 * in place. Both entry points use findVideoStreamHeader, which reads up to the first megabyte into
 * a buffer and walks the chunks of the "hdrl" list. The reader decodes the fields from that
 * buffer. The writer seeks back into the stream, writes each field as four little-endian bytes,
 * and leaves the position at the end of the file.
 */
#include "AviHeader.h"

#include "core/Error.h"
#include "core/io/LittleEndian.h"
#include "core/io/Stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tvx {

namespace {

constexpr std::size_t HeaderWindow = 1024 * 1024;
// Offsets in AVISTREAMHEADER.
constexpr std::size_t ScaleOffset = 20;
constexpr std::size_t RateOffset = 24;
constexpr std::size_t QualityOffset = 40;
constexpr std::size_t StreamHeaderSize = 56;

bool is(const std::uint8_t* p, const char* fourCC) {
    return std::memcmp(p, fourCC, 4) == 0;
}

// The file offset of the first video stream header's data, found by walking the RIFF chunks
// of "hdrl"; every size is checked against the bytes read before it is followed.
std::optional<std::int64_t> findVideoStreamHeader(Stream& avi, std::vector<std::uint8_t>& bytes) {
    avi.setPosition(0);
    bytes.resize(HeaderWindow);
    bytes.resize(avi.readSome(bytes.data(), bytes.size()));
    const std::size_t size = bytes.size();
    if (size < 24 || !is(&bytes[0], "RIFF") || !is(&bytes[8], "AVI ") || !is(&bytes[12], "LIST") ||
        !is(&bytes[20], "hdrl"))
        return std::nullopt;
    // The list's size counts from offset 20, just after its size field, and the end is clipped to
    // the bytes actually read.
    const std::size_t hdrlEnd = std::min<std::size_t>(size, 20 + std::size_t(le::u32(&bytes[16])));
    std::size_t at = 24;
    // Checks both that at least eight bytes remain for a chunk header and that at has not passed
    // the end, so the unsigned subtraction cannot wrap.
    while (at <= hdrlEnd && hdrlEnd - at >= 8) {
        const std::size_t chunkSize = le::u32(&bytes[at + 4]);
        const std::size_t dataAt = at + 8;
        // A chunk that runs past the list or past the bytes read ends the search with nothing.
        if (chunkSize > hdrlEnd - dataAt) return std::nullopt;
        // Matches a "strl" list whose first chunk is "strh", at least 56 bytes long, of type
        // "vids". The returned offset is that chunk's data, whose first four bytes are the type.
        if (is(&bytes[at], "LIST") && chunkSize >= 4 + 8 + StreamHeaderSize &&
            is(&bytes[dataAt], "strl") && is(&bytes[dataAt + 4], "strh") &&
            le::u32(&bytes[dataAt + 8]) >= StreamHeaderSize && is(&bytes[dataAt + 12], "vids"))
            return std::int64_t(dataAt + 12);
        // RIFF pads odd chunk sizes to even: a 7-byte chunk at 24 moves the walk to 24 + 8 + 8 =
        // 40.
        at = dataAt + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

void put(Stream& avi, std::int64_t at, std::uint32_t value) {
    std::uint8_t bytes[4];
    le::put32(bytes, value);
    avi.setPosition(at);
    avi.writeBuffer(bytes, 4);
}

} // namespace

std::optional<AviVideoHeader> ReadAviVideoHeader(Stream& avi) {
    std::vector<std::uint8_t> bytes;
    const auto at = findVideoStreamHeader(avi, bytes);
    if (!at) return std::nullopt;
    const std::uint8_t* strh = &bytes[std::size_t(*at)];
    return AviVideoHeader{le::u32(strh + ScaleOffset), le::u32(strh + RateOffset),
                          le::u32(strh + QualityOffset)};
}

void SetAviVideoHeader(Stream& avi, const AviVideoHeader& header) {
    std::vector<std::uint8_t> bytes;
    const auto at = findVideoStreamHeader(avi, bytes);
    if (!at) throw Error("The AVI file has no video stream header");
    put(avi, *at + ScaleOffset, header.Scale);
    put(avi, *at + RateOffset, header.Rate);
    put(avi, *at + QualityOffset, header.Quality);
    // Leaves the stream positioned at its end rather than after the last field written.
    avi.seek(0, SeekOrigin::End);
}

} // namespace tvx
