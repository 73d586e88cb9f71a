#pragma once

#include "core/image/Geometry.h"

namespace tvx {

// Which edges of its window a control keeps its distance to when the window is resized.
struct Anchors {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
};

// The control's rectangle in a window whose client area went from `designed` to `now`: anchored
// to both edges of an axis it stretches, to the far edge only it moves, to neither it keeps its
// place relative to the middle; anchored to the near edge only it stays as it was.
Rect anchoredRect(const Rect& designedRect, Size designed, Size now, const Anchors& anchors);

} // namespace tvx
