#pragma once

#include <QSize>

namespace tvx::manager {

// The viewer's size for a picture or video of `content` pixels on a screen of `screen` pixels:
// the client area takes the content's size when it fits within the screen less 100 pixels in
// both directions; otherwise the whole window, frame included, is the screen less 100 in both
// directions and the content is scaled down into it.
struct ViewerSize {
    QSize size;
    bool outer = false; // true: `size` includes the window's frame
};
ViewerSize ViewerSizeFor(QSize content, QSize screen);

// The margin the viewer leaves to the screen's edges when the content is larger.
inline constexpr int ScreenMargin = 100;
// The client area of the viewer while it plays a sound: room for the vertical level meter.
inline constexpr QSize SoundClientSize{150, 300};

} // namespace tvx::manager
