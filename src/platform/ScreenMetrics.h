#pragma once

#include "core/image/Geometry.h"

namespace tvx {

// The sizes of the screens.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;

    // The primary monitor in screen pixels: what a Desktop photo holds and what the
    // around-mouse area is kept on.
    virtual Rect primaryScreen() = 0;
    // Every monitor together: what a Desktop recording holds.
    virtual Rect virtualDesktop() = 0;
};

} // namespace tvx
