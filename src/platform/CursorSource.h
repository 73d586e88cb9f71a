#pragma once

#include "core/image/CursorImage.h"
#include "core/image/Geometry.h"

namespace tvx {

// The mouse cursor: where it is and what it looks like.
class CursorSource {
public:
    virtual ~CursorSource() = default;

    // The cursor's hot spot in screen pixels.
    virtual Point position() = 0;
    // The cursor's picture and hot spot; an empty image when the screen shows none.
    virtual CursorImage image() = 0;
};

} // namespace tvx
