#pragma once

#include "Geometry.h"

#include <cstdint>

namespace tvx {

// The four targets of a capture, numbered as the capture state stores them.
enum class CaptureType : std::uint8_t { Desktop = 1, Rectangle = 2, Control = 3, AroundMouse = 4 };

// What a capture grabs: the type and the values of the three targets that are places on the
// screen. Only the value of the chosen type is used.
struct CaptureTarget {
    CaptureType type = CaptureType::Desktop;
    Rect captureRect{100, 100, 200, 200}; // Rectangle
    Point capturePoint{150, 150};         // Control: the window found at this point
    Size captureSize{100, 100};           // AroundMouse: the area centred on the cursor
};

// The around-mouse area: `size` centred on the cursor (the cursor at width div 2, height div 2),
// pushed back inside `screen` where it sticks out right or below, then to the left or top edge
// where it sticks out there. An area larger than the screen keeps its size and starts at the
// screen's top-left.
Rect aroundMouseRect(Point cursor, Size size, const Rect& screen);

} // namespace tvx
