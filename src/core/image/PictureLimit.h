#pragma once

#include <cstdint>

namespace tvx {

// The largest picture the toolset makes, reads or writes, in pixels: one limit for the capture,
// every reader and every writer, so that nothing is saved that cannot be opened again. 2^28 pixels
// (768 MiB as 24-bit pixels) holds a 1920x1200 screen at the largest capture scale, 10 X; larger
// captures are refused before anything is grabbed.
inline constexpr std::uint64_t MaxPicturePixels = std::uint64_t(1) << 28;

inline constexpr const char* PictureTooLargeText = "Picture too large";

// Whether a width x height picture stays within the limit (negative sizes never do). A reader or
// writer may be given a lower limit of its own.
constexpr bool fitsPictureLimit(std::int64_t width, std::int64_t height,
                                std::uint64_t maxPixels = MaxPicturePixels) {
    if (width < 0 || height < 0)
        return false;
    if (width == 0 || height == 0)
        return true;
    return std::uint64_t(width) <= maxPixels / std::uint64_t(height);
}

} // namespace tvx
