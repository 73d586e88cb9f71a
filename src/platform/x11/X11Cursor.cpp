/*
 * Reports the pointer's position and the cursor's picture over the shared connection. The
 * constructor asks XFixes for its version once and sets m_hasXFixes only for version 2 or later.
 * image() returns a default CursorImage unless that flag is set, and position() asks the core
 * protocol on every call.
 */
#include "platform/x11/X11Cursor.h"

#include "core/Error.h"

#include <xcb/xfixes.h>

#include <algorithm>

namespace tvx::x11 {

X11Cursor::X11Cursor(XcbConnection& connection) : m_connection(connection) {
    // Without the extension the flag stays false, so image() never sends an XFixes request.
    if (!connection.hasExtension(&xcb_xfixes_id))
        return;
    // A client must announce the XFixes version it speaks before any other XFixes request;
    // the cursor image needs version 2.
    const auto cookie = xcb_xfixes_query_version(connection.get(), 4, 0);
    // A version query that gets no reply also leaves the flag false.
    if (auto version = waitReply(connection.get(), xcb_xfixes_query_version_reply, cookie))
        m_hasXFixes = version->major_version >= 2;
}

Point X11Cursor::position() {
    const auto cookie = xcb_query_pointer(m_connection.get(), m_connection.root());
    auto pointer = waitReply(m_connection.get(), xcb_query_pointer_reply, cookie);
    if (!pointer) {
        // When the connection itself broke, checkAlive throws its lost-connection Error instead of
        // the one below.
        m_connection.checkAlive();
        throw Error("Cannot find the mouse cursor");
    }
    return {pointer->root_x, pointer->root_y};
}

CursorImage X11Cursor::image() {
    CursorImage cursor;
    if (!m_hasXFixes)
        return cursor;
    const auto cookie = xcb_xfixes_get_cursor_image(m_connection.get());
    auto reply = waitReply(m_connection.get(), xcb_xfixes_get_cursor_image_reply, cookie);
    if (!reply)
        return cursor;
    // The 16-bit sizes are multiplied in size_t, so even 65535 by 65535 cannot overflow.
    const std::size_t count = std::size_t(reply->width) * reply->height;
    const int length = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
    // The reply must hold one ARGB word per pixel (1024 for a 32x32 cursor); a shorter array gives
    // a default cursor rather than a read past the reply.
    if (count == 0 || length < 0 || std::size_t(length) < count)
        return cursor;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    cursor.width = reply->width;
    cursor.height = reply->height;
    cursor.hotSpot = {reply->xhot, reply->yhot};
    cursor.position = {reply->x, reply->y};
    // The pixels are copied because the reply is freed when `reply` leaves scope.
    cursor.argb.assign(pixels, pixels + count);
    return cursor;
}

} // namespace tvx::x11
