#pragma once

// Private to the X11 back-end: nothing outside src/platform includes xcb headers.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tvx::x11 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// xcb hands out replies and errors allocated with malloc; the caller frees them.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Waits for the reply of a request sent earlier. Null when the request failed; the error is
// taken here, so it never turns up later as an event.
template <typename T, typename Cookie>
Reply<T> waitReply(xcb_connection_t* connection,
                   T* (*replyFunction)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                   Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply{replyFunction(connection, cookie, &error)};
    std::free(error);
    return reply;
}

// A connection to the X server named by $DISPLAY, and its default screen.
class XcbConnection {
public:
    // Throws Error when the display cannot be opened.
    XcbConnection();
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    const xcb_setup_t* setup() const { return xcb_get_setup(m_connection); }
    xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen->root; }

    // Whether the server has the extension (waits for the answer the first time).
    bool hasExtension(xcb_extension_t* extension) const;
    // Throws Error when the connection broke, say because the server went away.
    void checkAlive() const;

    // The display's name for messages: $DISPLAY, or "(none)".
    static std::string displayName();

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

} // namespace tvx::x11
