#include "platform/x11/X11WindowHints.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tvx::x11 {

namespace {

// WM_HINTS (ICCCM 4.1.2.4): nine CARD32 fields, flags first, initial_state third.
constexpr std::uint32_t HintFields = 9;
constexpr std::size_t Flags = 0, InitialState = 2;
constexpr std::uint32_t StateHint = 1u << 1;
constexpr std::uint32_t NormalState = 1, IconicState = 3;

} // namespace

void X11WindowHints::startShown(std::uint32_t window) {
    xcb_connection_t* c = m_connection.get();
    const auto cookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, HintFields);
    const auto reply = waitReply(c, xcb_get_property_reply, cookie);
    // No such window, or no hints: the window manager takes it as shown.
    if (!reply || reply->type != XCB_ATOM_WM_HINTS || reply->format != 32) return;
    const std::size_t fields = std::size_t(xcb_get_property_value_length(reply.get())) / 4;
    if (fields <= InitialState) return;
    std::array<std::uint32_t, HintFields> hints{};
    std::memcpy(hints.data(), xcb_get_property_value(reply.get()),
                std::min(fields, hints.size()) * 4);
    if (!(hints[Flags] & StateHint) || hints[InitialState] != IconicState) return;
    hints[InitialState] = NormalState;
    const auto changed = xcb_change_property_checked(
        c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
        std::uint32_t(std::min(fields, hints.size())), hints.data());
    // A window gone meanwhile is no error of the caller's.
    std::free(xcb_request_check(c, changed));
}

bool X11WindowHints::compositing() {
    xcb_connection_t* c = m_connection.get();
    // A compositing manager owns the selection _NET_WM_CM_Sn of its screen n (EWMH 1.5,
    // "Compositing Managers").
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(m_connection.setup()); it.rem;
         xcb_screen_next(&it), ++number)
        if (it.data->root == m_connection.root()) break;
    const std::string name = "_NET_WM_CM_S" + std::to_string(number);
    const auto atomCookie = xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data());
    const auto atom = waitReply(c, xcb_intern_atom_reply, atomCookie);
    if (!atom) return false;
    const auto ownerCookie = xcb_get_selection_owner(c, atom->atom);
    const auto owner = waitReply(c, xcb_get_selection_owner_reply, ownerCookie);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace tvx::x11
