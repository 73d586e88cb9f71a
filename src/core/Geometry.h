#pragma once

#include <cstdint>

namespace tvx {

// Screen rectangles and points in signed 32-bit pixels, as the capture targets keep them.
// Right and Bottom are exclusive: the width is Right - Left.
struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int64_t width() const { return std::int64_t(Right) - Left; }
    std::int64_t height() const { return std::int64_t(Bottom) - Top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const Point&) const = default;
};

} // namespace tvx
