#pragma once

#include "core/image/Geometry.h"

#include <cstdint>

namespace tvx {

// Where the tutorial player draws its two animations in the picture area. Every size and
// product is signed 32-bit, and divisions truncate towards zero, as lessons were laid out for.
struct LessonSizes {
    std::int32_t scale = 1;                                         // Z, from the lesson's header
    Size screen;                                                    // SW x SH: the screen animation
    Size mouse;                                                     // MW x MH: the mouse animation
    std::int32_t viewWidth() const { return screen.width * scale; } // VW
    std::int32_t viewHeight() const { return scale * screen.height; } // VH
    std::int32_t halfMouseWidth() const { return std::int32_t(std::uint32_t(mouse.width) / 2); }
    std::int32_t halfMouseHeight() const { return std::int32_t(std::uint32_t(mouse.height) / 2); }
};

// How the layout record places the animations.
enum class Arrangement : std::uint8_t { FollowTrack = 0, MouseLeft = 1, ScreenLeft = 2 };

struct PicturePlacement {
    Point screen;
    Point mouse;
    bool operator==(const PicturePlacement&) const = default;
};

// The mouse animation's offset for one track record on one axis: the position itself, except
// near the edges of the scaled screen, where the offset keeps the pointer's spot inside. Of the
// two edge conditions the later wins when both hold. `scale` must not be 0 (the far edge divides
// by it): such a lesson is refused before it plays.
std::int32_t mouseOffset(std::int32_t position, std::int32_t scale, std::int32_t view,
                         std::int32_t half);

// The places of both animations in an area of `area` pixels. `track` is the mouse track's
// record, used only when following the track; any mode but the three known puts the screen at
// the left and the mouse animation at the top left.
PicturePlacement arrangePicture(std::uint8_t mode, Size area, const LessonSizes& sizes,
                                Point track);

// Whether a lesson of that scale can be shown in that mode.
bool canArrange(std::uint8_t mode, std::int32_t scale);

} // namespace tvx
