#pragma once

#include "core/image/Bitmap.h"
#include "core/image/Geometry.h"

namespace tvx {

// Copies pixels of the screen into a picture.
class ScreenCopy {
public:
    virtual ~ScreenCopy() = default;

    // Fills the whole picture with the screen pixels whose top-left is `topLeft` (one copy of
    // picture.width() x picture.height()). Pixels outside the screen come out black.
    virtual void copy(Bitmap& picture, Point topLeft) = 0;
};

} // namespace tvx
