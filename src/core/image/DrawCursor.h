#pragma once

#include "core/image/Bitmap.h"
#include "core/image/CursorImage.h"
#include "core/image/Geometry.h"

namespace tvx {

// Normal: the cursor as it looks. Inverted: drawn over lime, every byte replaced by 255 minus
// itself and laid on the picture with fuchsia as the transparent colour, so a held mouse button
// shows as the cursor's negative.
enum class CursorForm { Normal, Inverted };

// Draws the cursor into the picture with its hot spot on the picture's point `at`; the parts that
// fall outside the picture are cut off. A hidden pointer (an image with no opaque pixel at all)
// draws nothing. Records the program's DrawCursor step.
void DrawCursor(Bitmap& picture, Point at, const CursorImage& cursor, CursorForm form);

} // namespace tvx
