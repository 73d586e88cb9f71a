#include "platform/x11/X11Desktop.h"

#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

namespace tvx::x11 {

namespace {

// Asks for the three extensions at once, before the services wait for their answers one by one.
XcbConnection& prefetchExtensions(XcbConnection& connection) {
    xcb_prefetch_extension_data(connection.get(), &xcb_shm_id);
    xcb_prefetch_extension_data(connection.get(), &xcb_xfixes_id);
    xcb_prefetch_extension_data(connection.get(), &xcb_randr_id);
    return connection;
}

} // namespace

X11Desktop::X11Desktop(X11ScreenCopy::Transfer transfer)
    : m_screenCopy(prefetchExtensions(m_connection), transfer), m_cursor(m_connection),
      m_windows(m_connection), m_metrics(m_connection), m_hints(m_connection) {}

} // namespace tvx::x11
