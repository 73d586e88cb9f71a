#pragma once

#include <cstdint>

namespace tvx {

// How rows of 24-bit pixels are compared: a word at a time, or pixel by pixel as the plain
// reference that the fast way is tested against.
enum class RowCompare { Words, Pixels };

// The first pixel in [from, end) whose 3 bytes in a differ from those in b; end when all are
// equal. a and b point at pixel 0 of their rows; a and b may be the same row shifted by one
// pixel, which finds where the colour changes.
int firstDifferentPixel(const std::uint8_t* a, const std::uint8_t* b, int from, int end,
                        RowCompare how = RowCompare::Words);

// The first pixel in [from, end) whose 3 bytes in a and b are all equal; end when none is.
int firstEqualPixel(const std::uint8_t* a, const std::uint8_t* b, int from, int end);

} // namespace tvx
