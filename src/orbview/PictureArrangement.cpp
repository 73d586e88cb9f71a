/*
 * Places the screen and mouse animations in the picture area for one of three arrangements. When
 * the mouse animation follows the track, mouseOffset works out its offset on each axis from the
 * current track record, and canArrange refuses the one case that mouseOffset cannot compute.
 */
#include "PictureArrangement.h"

namespace tvx {

std::int32_t mouseOffset(std::int32_t position, std::int32_t scale, std::int32_t view,
                         std::int32_t half) {
    std::int32_t offset = position;
    // Near edge, with scale 2 and half 16: position 5 gives 10 < 16, so the offset is 16 - 10 = 6.
    if (position * scale < half) offset = half - position * scale;
    // Far edge, with view 640 and scale 2: position 315 leaves 640 - 630 = 10 < 16, so the offset
    // is 320 + 640 - 16 - 630 = 314.
    if (view - position * scale < half) offset = view / scale + view - half - position * scale;
    return offset;
}

PicturePlacement arrangePicture(std::uint8_t mode, Size area, const LessonSizes& sizes,
                                Point track) {
    const std::int32_t w = area.width, h = area.height;
    const std::int32_t sw = sizes.screen.width, sh = sizes.screen.height;
    const std::int32_t mw = sizes.mouse.width, mh = sizes.mouse.height;
    switch (Arrangement(mode)) {
    case Arrangement::FollowTrack: {
        const std::int32_t px =
            mouseOffset(track.X, sizes.scale, sizes.viewWidth(), sizes.halfMouseWidth());
        const std::int32_t py =
            mouseOffset(track.Y, sizes.scale, sizes.viewHeight(), sizes.halfMouseHeight());
        // The screen animation is centred. The mouse animation is offset from the centred position
        // its own size would have.
        return {{(w - sw) / 2, (h - sh) / 2}, {px + (w - sw - mw) / 2, py + (h - sh - mh) / 2}};
    }
    case Arrangement::MouseLeft:
        return {{w - sw, (h - sh) / 2}, {0, (h - mh) / 2}};
    case Arrangement::ScreenLeft:
        return {{0, (h - sh) / 2}, {w - mw, (h - mh) / 2}};
    }
    return {{0, (h - sh) / 2}, {0, 0}};
}

bool canArrange(std::uint8_t mode, std::int32_t scale) {
    // Only following the track with scale 0 is refused, because mouseOffset divides by the scale.
    return mode != std::uint8_t(Arrangement::FollowTrack) || scale != 0;
}

} // namespace tvx
