#include "capture/CaptureTarget.h"

namespace tvx {

Rect aroundMouseRect(Point cursor, Point size, const Rect& screen) {
    // 64-bit on the way: stored sizes and positions may be anything.
    std::int64_t left = std::int64_t(cursor.X) - size.X / 2;
    std::int64_t top = std::int64_t(cursor.Y) - size.Y / 2;
    if (left + size.X > screen.Right) left = std::int64_t(screen.Right) - size.X;
    if (top + size.Y > screen.Bottom) top = std::int64_t(screen.Bottom) - size.Y;
    if (left < screen.Left) left = screen.Left;
    if (top < screen.Top) top = screen.Top;
    return {std::int32_t(left), std::int32_t(top), std::int32_t(left + size.X),
            std::int32_t(top + size.Y)};
}

} // namespace tvx
