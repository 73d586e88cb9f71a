/*
 * Returns the content's size, or the screen less the margin when either side is larger: 1900x900
 * content on a 1920x1080 screen gives 1820x980, outer.
 */
#include "manager/viewer/ViewerSize.h"

namespace tvx::manager {

ViewerSize ViewerSizeFor(QSize content, QSize screen) {
    const QSize room(screen.width() - ScreenMargin, screen.height() - ScreenMargin);
    if (content.width() <= room.width() && content.height() <= room.height())
        return {content, false};
    return {room, true};
}

} // namespace tvx::manager
