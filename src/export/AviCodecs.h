#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvx {

// One video encoder of this FFmpeg build whose output an AVI file can carry.
struct AviEncoder {
    std::string name;          // FFmpeg's encoder name, as `tvx export --codec` takes it
    std::string description;   // FFmpeg's long name ("Cinepak")
    std::string fourCC;        // what the stream header names, four characters ("CVID")
    bool takesQuality = false; // a lossy codec: the quality setting changes what it keeps
};

inline constexpr const char* DefaultAviEncoder = "cinepak";
// The encoder that writes uncompressed 24-bit frames (Windows DIB rows, bottom to top).
inline constexpr const char* UncompressedAviEncoder = "rawvideo";

// The encoders a codec chooser offers, each tried once on a small picture so that only working
// ones are listed: Cinepak first (the default), then ZMBV, Motion JPEG, MPEG-4 part 2, H.264
// and uncompressed where this build has them, then the others by name. Hardware encoders are
// left out. Worked out once, then kept.
const std::vector<AviEncoder>& AviEncoders();
std::optional<AviEncoder> FindAviEncoder(const std::string& name);
// FFmpeg's usual encoder for the codec an AVI file names fourCC (letters in any case; "DIB "
// for uncompressed frames); nothing when this build has none.
std::optional<AviEncoder> FindAviEncoderByFourCC(const std::string& fourCC);
// The four characters as the little-endian number a RIFF file stores, padded with spaces.
std::uint32_t FourCCTag(const std::string& fourCC);

} // namespace tvx
