#pragma once

#include "core/formats/WaveFormat.h"

#include <cstdint>
#include <vector>

namespace tvx {

// Converts PCM sample data from one format to another: the rate with libsoxr at its high quality
// setting, the channels by averaging stereo into mono or copying mono into both sides, the sample
// size between unsigned 8-bit (silence at 128) and signed 16-bit. Either format may have 8 or 16
// bits and 1 or 2 channels at any rate up to 1 MHz. A partial frame at the end of the data is
// dropped.
//
// Throws Error "Unsupported wave format conversion" for formats outside that, or when the result
// would not fit in a wave file.
std::vector<std::uint8_t> convertPcm(const std::uint8_t* data, std::size_t size,
                                     const TWaveFormat& from, const TWaveFormat& to);

} // namespace tvx
