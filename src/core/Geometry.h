#pragma once

namespace tvx {

// Screen pixels. Rectangles follow the system's convention: Right and Bottom lie just outside, so
// the width is Right - Left and a rectangle with Right <= Left or Bottom <= Top covers nothing.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect fromPointSize(Point topLeft, Size size) {
        return {topLeft.x, topLeft.y, topLeft.x + size.width, topLeft.y + size.height};
    }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Point topLeft() const { return {left, top}; }
    Size size() const { return {width(), height()}; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // The common part; empty rectangles give an empty result.
    Rect intersected(const Rect& other) const {
        Rect r{left > other.left ? left : other.left, top > other.top ? top : other.top,
               right < other.right ? right : other.right,
               bottom < other.bottom ? bottom : other.bottom};
        return r.isEmpty() ? Rect{} : r;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace tvx
