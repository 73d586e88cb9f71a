#pragma once

#include "core/image/Geometry.h"

#include <cstdint>

namespace tvx {

// The four targets of a capture, numbered as the capture state stores them.
enum class CaptureType : std::uint8_t { Desktop = 1, Rectangle = 2, Control = 3, AroundMouse = 4 };

// What a capture grabs: the type and the values of the three targets that are places on the
// screen, with the defaults of the settings. Only the value of the chosen type is used. The
// capture program makes one from its settings (CaptureState::target), tvx shot from its command
// line; CaptureEngine::targetRect turns it into screen pixels.
struct CaptureTarget {
    CaptureType type = CaptureType::Desktop;
    Rect CaptureRect{100, 100, 200, 200}; // Rectangle
    Point CapturePoint{150, 150};         // Control: the window found at this point
    Point CaptureSize{100, 100};          // AroundMouse: width (X) and height (Y) round the cursor
};

// The around-mouse area: `size` (X wide, Y high) centred on the cursor (the cursor at X div 2,
// Y div 2), pushed back inside `screen` where it sticks out right or below, then to the left or
// top edge where it sticks out there. An area larger than the screen keeps its size and starts at
// the screen's top-left.
Rect aroundMouseRect(Point cursor, Point size, const Rect& screen);

} // namespace tvx
