#include "CaptureTarget.h"

namespace tvx {

Rect aroundMouseRect(Point cursor, Size size, const Rect& screen) {
    // 64-bit on the way: stored sizes and positions may be anything.
    long long left = static_cast<long long>(cursor.x) - size.width / 2;
    long long top = static_cast<long long>(cursor.y) - size.height / 2;
    if (left + size.width > screen.right)
        left = static_cast<long long>(screen.right) - size.width;
    if (top + size.height > screen.bottom)
        top = static_cast<long long>(screen.bottom) - size.height;
    if (left < screen.left)
        left = screen.left;
    if (top < screen.top)
        top = screen.top;
    return Rect::fromPointSize({int(left), int(top)}, size);
}

} // namespace tvx
