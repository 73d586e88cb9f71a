#pragma once

#include "core/image/Geometry.h"

#include <cstdint>
#include <vector>

namespace tvx {

// The mouse cursor as the screen shows it: 32-bit pixels 0xAARRGGBB with the colours already
// multiplied by alpha (the X Rendering Extension's form), rows top to bottom. `position` is the
// screen point of the hot spot; `hotSpot` is that point inside the image.
struct CursorImage {
    int width = 0;
    int height = 0;
    Point hotSpot;
    Point position;
    std::vector<std::uint32_t> argb;

    bool isEmpty() const { return width <= 0 || height <= 0; }
};

} // namespace tvx
