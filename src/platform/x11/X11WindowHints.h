#pragma once

#include "platform/WindowHints.h"
#include "platform/x11/XcbConnection.h"

namespace tvx::x11 {

// Reads and rewrites WM_HINTS through the desktop's own connection. Every change is confirmed
// by the server before the call returns, so it comes before whatever the toolkit asks for next
// on its connection (mapping the window, say).
class X11WindowHints : public WindowHints {
public:
    explicit X11WindowHints(XcbConnection& connection) : m_connection(connection) {}

    void startShown(std::uint32_t window) override;
    bool compositing() override;

private:
    XcbConnection& m_connection;
};

} // namespace tvx::x11
