#pragma once

#include "platform/ScreenMetrics.h"
#include "platform/x11/XcbConnection.h"

namespace tvx::x11 {

// Monitors from RandR 1.5 (Xinerama-like monitor list); without it the root window is the one
// screen.
class X11ScreenMetrics : public ScreenMetrics {
public:
    explicit X11ScreenMetrics(XcbConnection& connection);

    Rect primaryScreen() override;
    Rect virtualDesktop() override;

private:
    XcbConnection& m_connection;
    bool m_hasMonitors = false;
};

} // namespace tvx::x11
