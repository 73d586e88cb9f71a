#pragma once

#include <cstdint>
#include <optional>

namespace tvx {

class Stream;

// Fields of an AVI file's first video stream header ("strh" of type "vids" in the "hdrl"
// list): the frame rate is Rate / Scale frames per second; Quality 0 .. 10000, or 0xFFFFFFFF
// for none.
struct AviVideoHeader {
    std::uint32_t Scale = 0;
    std::uint32_t Rate = 0;
    std::uint32_t Quality = 0xFFFFFFFF;
};

// Reads them from the stream's start; nothing when the file has no such header. Reads at most
// the first megabyte, where the header list lies.
std::optional<AviVideoHeader> ReadAviVideoHeader(Stream& avi);

// Writes the three fields into that header. FFmpeg's muxer writes the fraction in lowest terms
// (1/10 for 100/1000) and no quality; the frame rate stays the same. Throws Error when the file
// has no video stream header.
void SetAviVideoHeader(Stream& avi, const AviVideoHeader& header);

} // namespace tvx
