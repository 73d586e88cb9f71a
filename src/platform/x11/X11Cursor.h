#pragma once

#include "platform/CursorSource.h"
#include "platform/x11/XcbConnection.h"

namespace tvx::x11 {

// The pointer position from the core protocol and the cursor picture from XFixes.
class X11Cursor : public CursorSource {
public:
    explicit X11Cursor(XcbConnection& connection);

    Point position() override;
    // Empty when the server has no XFixes 2 or does not answer.
    CursorImage image() override;

private:
    XcbConnection& m_connection;
    bool m_hasXFixes = false;
};

} // namespace tvx::x11
