#include "core/image/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace tvx {

namespace {

// Rectangles in 64-bit numbers: a stored place near the 32-bit limit plus the window's size
// must not wrap.
struct Box {
    std::int64_t left, top, right, bottom;

    std::int64_t area() const {
        return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
    }
    std::int64_t overlap(const Box& other) const {
        return Box{std::max(left, other.left), std::max(top, other.top),
                   std::min(right, other.right), std::min(bottom, other.bottom)}
            .area();
    }
};

Box boxOf(const Rect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}

// The start that puts [start, start + length) within [low, high), moving it as little as
// possible; `low` when it does not fit.
std::int64_t clampedStart(std::int64_t start, std::int64_t length, std::int64_t low,
                          std::int64_t high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

Point PlaceOnWorkArea(Point stored, Size size, const std::vector<Rect>& workAreas,
                      const Rect& primaryWorkArea) {
    const Box window{stored.X, stored.Y, std::int64_t(stored.X) + std::max(size.width, 1),
                     std::int64_t(stored.Y) + std::max(size.height, 1)};

    // The same work area twice (mirrored screens) counts once.
    std::vector<Rect> areas;
    for (const Rect& r : workAreas)
        if (!r.isEmpty() && std::find(areas.begin(), areas.end(), r) == areas.end())
            areas.push_back(r);
    if (areas.empty() && !primaryWorkArea.isEmpty()) areas.push_back(primaryWorkArea);
    if (areas.empty()) return stored;

    std::int64_t visible = 0;
    std::int64_t mostOnOne = 0;
    Box target = primaryWorkArea.isEmpty() ? boxOf(areas.front()) : boxOf(primaryWorkArea);
    for (const Rect& r : areas) {
        const std::int64_t part = window.overlap(boxOf(r));
        visible += part;
        if (part > mostOnOne) {
            mostOnOne = part;
            target = boxOf(r);
        }
    }
    if (2 * std::min(visible, window.area()) >= window.area()) return stored;

    // The result lies within a 32-bit work area, so it fits the 32-bit point.
    return Point{std::int32_t(clampedStart(window.left, window.right - window.left, target.left,
                                           target.right)),
                 std::int32_t(clampedStart(window.top, window.bottom - window.top, target.top,
                                           target.bottom))};
}

} // namespace tvx
