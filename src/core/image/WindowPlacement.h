#pragma once

#include "core/image/Geometry.h"

#include <vector>

namespace tvx {

// Where a window restored from its stored place goes, given the work areas of the screens now
// attached (each screen without its panels and trays). The place may be from another desk: a
// larger screen, a monitor that is gone, or a value edited by hand.
//
// The window stays where it was stored while at least half of it lies on the work areas, so a
// window parked partly past an edge on purpose is left alone. Otherwise it moves by the least
// distance that puts it wholly on the work area of the screen holding most of it, and onto the
// primary screen's work area when no part of it is on any screen. A window larger than that work
// area keeps its top left corner on it: the close button sits there.
//
// `primaryWorkArea` is normally one of `workAreas`; with no usable work area at all the stored
// place is kept.
Point PlaceOnWorkArea(Point stored, Size size, const std::vector<Rect>& workAreas,
                      const Rect& primaryWorkArea);

} // namespace tvx
