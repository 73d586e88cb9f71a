#pragma once

#include "platform/x11/PixelLayout.h"
#include "platform/ScreenCopy.h"
#include "platform/x11/XcbConnection.h"

#include <memory>

namespace tvx::x11 {

class SharedSegment;

// Copies the root window: through a shared memory segment (MIT-SHM, one xcb_shm_get_image)
// when the server offers it, otherwise by xcb_get_image requests. The segment is kept for the
// next copy, so a video's frames reuse it.
class X11ScreenCopy : public ScreenCopy {
public:
    enum class Transfer { SharedMemory, Requests };

    // Throws Error when the screen's pixel format cannot be read.
    explicit X11ScreenCopy(XcbConnection& connection, Transfer preferred = Transfer::SharedMemory);
    ~X11ScreenCopy() override;

    void copy(Bitmap& picture, Point topLeft) override;

    // Whether the next copy goes through shared memory (it falls back to requests for good
    // when the server refuses a segment).
    bool usesSharedMemory() const { return m_transfer == Transfer::SharedMemory; }

private:
    Rect screenRect();
    void updateScreenSize();
    // Each copies `area` (on screen) into the picture at `to`; false when the server refused.
    bool copyShared(Bitmap& picture, const Rect& area, Point to);
    bool copyByRequests(Bitmap& picture, const Rect& area, Point to);

    XcbConnection& m_connection;
    PixelLayout m_layout;
    Transfer m_transfer;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::unique_ptr<SharedSegment> m_segment;
};

} // namespace tvx::x11
