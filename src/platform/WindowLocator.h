#pragma once

#include "core/image/Geometry.h"

namespace tvx {

// Finds the window a point of the screen shows.
class WindowLocator {
public:
    virtual ~WindowLocator() = default;

    // The screen rectangle (border included) of the deepest viewable window under the point,
    // the control rather than its top-level window; the whole screen where only the desktop
    // lies under it. An empty rectangle when the point is off the screen.
    virtual Rect windowRectAt(Point point) = 0;
};

} // namespace tvx
