#pragma once

#include "core/image/Geometry.h"

#include <vector>

namespace tvx {

struct Monitor {
    Rect rect;
    bool primary = false;
};

// The primary screen among the monitors: the one marked primary; when none is marked, the one
// at the desktop's origin, where a primary screen usually sits; else the first. Monitors with no
// area are passed over; with none left the whole desktop is the primary screen.
Rect choosePrimary(const std::vector<Monitor>& monitors, const Rect& desktop);

} // namespace tvx
