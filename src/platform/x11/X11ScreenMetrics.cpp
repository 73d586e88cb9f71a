/*
 * Gives the rectangles of the whole desktop and of the primary monitor. The constructor asks RandR
 * for version 1.5 and records whether the server has the monitor list. virtualDesktop reads the
 * root window's geometry on each call and throws when that fails. primaryScreen turns the monitor
 * list into Monitor records and lets choosePrimary pick one, with the desktop as fallback.
 */
#include "platform/x11/X11ScreenMetrics.h"

#include "platform/MonitorChoice.h"

#include "core/Error.h"

#include <xcb/randr.h>

#include <vector>

namespace tvx::x11 {

X11ScreenMetrics::X11ScreenMetrics(XcbConnection& connection) : m_connection(connection) {
    if (!connection.hasExtension(&xcb_randr_id))
        return;
    const auto cookie = xcb_randr_query_version(connection.get(), 1, 5);
    // Any major version above 1 counts too, whatever its minor number.
    if (auto version = waitReply(connection.get(), xcb_randr_query_version_reply, cookie))
        m_hasMonitors = version->major_version > 1 || version->minor_version >= 5;
}

Rect X11ScreenMetrics::virtualDesktop() {
    const auto cookie = xcb_get_geometry(m_connection.get(), m_connection.root());
    auto geometry = waitReply(m_connection.get(), xcb_get_geometry_reply, cookie);
    if (!geometry) {
        m_connection.checkAlive();
        throw Error("Cannot read the screen's size");
    }
    return {0, 0, geometry->width, geometry->height};
}

Rect X11ScreenMetrics::primaryScreen() {
    // Both questions go out together; the desktop is the answer when there is no monitor list.
    xcb_connection_t* c = m_connection.get();
    xcb_randr_get_monitors_cookie_t monitorsCookie{};
    if (m_hasMonitors)
        monitorsCookie = xcb_randr_get_monitors(c, m_connection.root(), 1);
    const Rect desktop = virtualDesktop();
    if (!m_hasMonitors)
        return desktop;
    auto monitors = waitReply(c, xcb_randr_get_monitors_reply, monitorsCookie);
    // A refused monitor request falls back to the whole desktop.
    if (!monitors)
        return desktop;
    std::vector<Monitor> list;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        // Rectangles are left, top, right, bottom: x 1920 and width 1280 give right 3200.
        list.push_back({{m->x, m->y, m->x + m->width, m->y + m->height}, m->primary != 0});
    }
    return choosePrimary(list, desktop);
}

} // namespace tvx::x11
