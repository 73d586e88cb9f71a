/*
 * Works out where the preview popup and a notice window sit on the screen.
 */
#include "PopupPlacement.h"

namespace tvx {

Point PreviewPopupPlace(Point pointer, Size popup, const Rect& screen) {
    Point place = pointer;
    // The sum is widened to 64 bits; pointer x 1900, width 128, screen right 1920 gives 2028, so x
    // becomes 1772.
    if (std::int64_t(pointer.X) + popup.width > screen.Right) place.X = pointer.X - popup.width;
    if (std::int64_t(pointer.Y) + popup.height > screen.Bottom) place.Y = pointer.Y - popup.height;
    return place;
}

Point NoticePlace(const Rect& workArea, Size notice) {
    return {std::int32_t(workArea.Right - notice.width - 10),
            std::int32_t(workArea.Bottom - notice.height - 10)};
}

} // namespace tvx
