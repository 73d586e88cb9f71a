#pragma once

#include "platform/WindowLocator.h"
#include "platform/x11/XcbConnection.h"

namespace tvx::x11 {

// Walks down from the root through the mapped child that holds the point, as the server's own
// TranslateCoordinates sees them (input shapes included, so a frame with a hole over the point
// is passed through).
class X11WindowLocator : public WindowLocator {
public:
    explicit X11WindowLocator(XcbConnection& connection) : m_connection(connection) {}

    Rect windowRectAt(Point point) override;

private:
    XcbConnection& m_connection;
};

} // namespace tvx::x11
