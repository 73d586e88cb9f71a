#include "LayoutGeometry.h"

namespace tvx {

namespace {

// One axis: start and end of the control, the window's extent as designed and now.
void anchorAxis(std::int32_t& start, std::int32_t& end, int designed, int now, bool nearEdge,
                bool farEdge) {
    const std::int32_t growth = now - designed;
    if (farEdge) {
        end += growth;
        if (!nearEdge) start += growth;
    } else if (!nearEdge) {
        start += growth / 2;
        end += growth / 2;
    }
}

} // namespace

Rect anchoredRect(const Rect& designedRect, Size designed, Size now, const Anchors& anchors) {
    Rect rect = designedRect;
    anchorAxis(rect.Left, rect.Right, designed.width, now.width, anchors.left, anchors.right);
    anchorAxis(rect.Top, rect.Bottom, designed.height, now.height, anchors.top, anchors.bottom);
    return rect;
}

} // namespace tvx
