#pragma once

#include <cstdint>

namespace tvx {

struct Point {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const Point&) const = default;
};

// A picture's size in pixels.
struct Size {
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const Size&) const = default;
};

// Screen rectangles and points in signed 32-bit pixels, as the capture targets keep them.
// Right and Bottom are exclusive: the width is Right - Left, and a rectangle with Right <= Left
// or Bottom <= Top covers no pixel.
struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int64_t width() const { return std::int64_t(Right) - Left; }
    std::int64_t height() const { return std::int64_t(Bottom) - Top; }
    bool isEmpty() const { return Right <= Left || Bottom <= Top; }
    Point topLeft() const { return {Left, Top}; }
    bool contains(Point p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    // The common part; an empty rectangle when there is none.
    Rect intersected(const Rect& other) const {
        const Rect r{Left > other.Left ? Left : other.Left, Top > other.Top ? Top : other.Top,
                     Right < other.Right ? Right : other.Right,
                     Bottom < other.Bottom ? Bottom : other.Bottom};
        return r.isEmpty() ? Rect{} : r;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace tvx
