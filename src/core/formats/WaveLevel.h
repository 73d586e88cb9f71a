#pragma once

#include "core/formats/WaveFormat.h"

#include <cstddef>
#include <cstdint>

namespace tvx {

// The loudest sample of PCM data as a level 0..100 of full scale, rounded to the nearest: the
// reading of a peak meter. Samples of 8 bits are unsigned around 128; 16, 24 and 32 bits are
// signed; 32-bit IEEE floats (format tag 3) have full scale at 1.0. A last sample cut short by
// the end of the data is left out; data of any other format reads 0.
int PeakLevel(const TWaveFormat& format, const std::uint8_t* data, std::size_t size);

// Where the block of `blockMs` milliseconds that holds sample frame `frame` lies in the data:
// blocks start at the first sample and follow each other without gaps, as a player's buffers
// do. A frame at or past the end, or before the start, gives an empty block.
struct LevelBlock {
    std::size_t offset = 0;
    std::size_t size = 0;
};
LevelBlock LevelBlockAt(const TWaveFormat& format, std::size_t dataSize, std::int64_t frame,
                        int blockMs);

} // namespace tvx
