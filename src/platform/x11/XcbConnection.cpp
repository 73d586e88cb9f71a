/*
 * Opens the connection to the X server named by DISPLAY and finds the screen it names. Each
 * failure in the constructor disconnects before throwing Error, so no half-open connection is
 * kept. The other methods only read the connection or check its state.
 */
#include "platform/x11/XcbConnection.h"

#include "core/Error.h"

namespace tvx::x11 {

XcbConnection::XcbConnection() {
    const char* display = std::getenv("DISPLAY");
    // Checking first gives a clear message; xcb_connect with nullptr reads DISPLAY itself.
    if (!display || !*display)
        throw Error("No X display to capture: DISPLAY is not set");
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // A failed xcb_connect still returns a connection in the error state, which must be
    // disconnected.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        throw Error("Cannot open the X display \"" + displayName() + "\"");
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup());
    // The screen number comes from DISPLAY: ":0.1" gives 1, so the iterator is advanced once.
    for (int i = 0; it.rem && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(m_connection);
        throw Error("The X display \"" + displayName() + "\" has no such screen");
    }
    m_screen = it.data;
}

XcbConnection::~XcbConnection() { xcb_disconnect(m_connection); }

bool XcbConnection::hasExtension(xcb_extension_t* extension) const {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(m_connection, extension);
    // A missing reply gives null, and an extension the server lacks gives present false.
    return data && data->present;
}

void XcbConnection::checkAlive() const {
    if (xcb_connection_has_error(m_connection))
        throw Error("The connection to the X display \"" + displayName() + "\" was lost");
}

std::string XcbConnection::displayName() {
    const char* display = std::getenv("DISPLAY");
    return display && *display ? display : "(none)";
}

} // namespace tvx::x11
