#include "platform/x11/X11WindowLocator.h"

#include "core/Error.h"

namespace tvx::x11 {

namespace {

// Window nesting is never this deep; the bound only guards against a server that keeps
// answering with children.
constexpr int MaxDepth = 64;

} // namespace

Rect X11WindowLocator::windowRectAt(Point point) {
    xcb_connection_t* c = m_connection.get();
    const xcb_window_t root = m_connection.root();
    const auto rootCookie = xcb_get_geometry(c, root);
    auto rootGeometry = waitReply(c, xcb_get_geometry_reply, rootCookie);
    if (!rootGeometry) {
        m_connection.checkAlive();
        throw Error("Cannot read the screen's size");
    }
    const Rect screen{0, 0, rootGeometry->width, rootGeometry->height};
    if (!screen.contains(point))
        return {};

    // The deepest window reached so far and the point in that window's own coordinates.
    xcb_window_t window = root;
    Point inside = point;
    xcb_window_t next = root;
    for (int depth = 0; depth < MaxDepth; ++depth) {
        const auto cookie =
            xcb_translate_coordinates(c, root, next, std::int16_t(point.X), std::int16_t(point.Y));
        auto translated = waitReply(c, xcb_translate_coordinates_reply, cookie);
        if (!translated)
            break; // the child went away meanwhile: keep its parent
        window = next;
        inside = {translated->dst_x, translated->dst_y};
        if (translated->child == XCB_WINDOW_NONE)
            break;
        next = translated->child;
    }
    if (window == root)
        return screen;
    const auto cookie = xcb_get_geometry(c, window);
    auto geometry = waitReply(c, xcb_get_geometry_reply, cookie);
    if (!geometry)
        return {}; // it vanished between the two questions: no window there any more
    // The window's origin on the screen is the point minus the point's place in the window;
    // the border lies around that origin.
    const int left = point.X - inside.X - geometry->border_width;
    const int top = point.Y - inside.Y - geometry->border_width;
    return {left, top, left + geometry->width + 2 * geometry->border_width,
            top + geometry->height + 2 * geometry->border_width};
}

} // namespace tvx::x11
