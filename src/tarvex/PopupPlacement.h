#pragma once

#include "core/image/Geometry.h"

namespace tvx {

// Where the preview popup opens: its top-left at the pointer, or its right edge at the pointer
// where it would pass the right edge of the screen, and its bottom edge at the pointer where it
// would pass the bottom edge (so near the tray in a bottom-right corner it opens to the left of
// and above the pointer).
Point PreviewPopupPlace(Point pointer, Size popup, const Rect& screen);

// Where a notice of this size sits: 10 pixels inside the bottom-right corner of the work area.
Point NoticePlace(const Rect& workArea, Size notice);

} // namespace tvx
