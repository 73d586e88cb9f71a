#include "hookhost/HookHost.h"

#include "core/Error.h"
#include "platform/services/input/XoltWatchProtocol.h"

#include <xcb/xinput.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace tvx {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// xcb hands out replies, events and errors allocated with malloc.
template <typename T> using Owned = std::unique_ptr<T, FreeDeleter>;

std::string displayName() {
    const char* display = std::getenv("DISPLAY");
    return display && *display ? display : "(none)";
}

// Holds the server for other clients while it lives, so that a look and a change are one step.
class ServerGrab {
public:
    explicit ServerGrab(xcb_connection_t* connection) : m_connection(connection) {
        xcb_grab_server(m_connection);
    }
    ~ServerGrab() {
        xcb_ungrab_server(m_connection);
        xcb_flush(m_connection);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    xcb_connection_t* m_connection;
};

} // namespace

HookHost::HookHost() {
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        throw Error("Cannot open the X display \"" + displayName() + "\"");
    }
    try {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_query_extension_reply_t* xinput =
            xcb_get_extension_data(m_connection, &xcb_input_id);
        // Raw events reach a root window's selection, grab or not, from XInput 2.1 on.
        const Owned<xcb_input_xi_query_version_reply_t> version{xcb_input_xi_query_version_reply(
            m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr)};
        if (!xinput || !xinput->present || !version || version->major_version < 2 ||
            (version->major_version == 2 && version->minor_version < 1))
            throw Error("The X display \"" + displayName() + "\" has no XInput 2.1");
        m_xinputOpcode = xinput->major_opcode;
        // The messenger's window is the host's address. One that cannot reach the display says
        // why here rather than at the first message.
        m_messenger = Messenger::open();
        m_messenger->window();
    } catch (...) {
        m_messenger.reset();
        xcb_disconnect(m_connection);
        throw;
    }
}

HookHost::~HookHost() {
    m_subscription.reset();
    m_messenger.reset();
    xcb_disconnect(m_connection);
}

xcb_atom_t HookHost::atom(const std::string& name) {
    const Owned<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(name.size()), name.c_str()),
        nullptr)};
    if (!reply) throw Error("The connection to the X display \"" + displayName() + "\" failed");
    return reply->atom;
}

HookHost::Start HookHost::claim() {
    // The selection of this user's host on this display: whoever owns it is the host.
    const xcb_atom_t selection = atom("_TVX_XOLTWATCH_HOST_" + std::to_string(::getuid()));
    const xcb_window_t window = m_messenger->window();
    {
        const ServerGrab grab(m_connection);
        const Owned<xcb_get_selection_owner_reply_t> owner{xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, selection), nullptr)};
        if (!owner) throw Error("The connection to the X display \"" + displayName() + "\" failed");
        if (owner->owner != XCB_NONE) return Start::AlreadyRunning;
        xcb_set_selection_owner(m_connection, window, selection, XCB_CURRENT_TIME);
    }
    // Only now does the window carry the names that clients look for, so that they never find a
    // host that is about to give way.
    nameWindow();
    m_subscription = m_messenger->receive(window, *this);
    readKeyMap();
    selectRawEvents();
    xcb_flush(m_connection);
    return Start::Running;
}

void HookHost::nameWindow() {
    const xcb_window_t window = m_messenger->window();
    // WM_CLASS: the instance name and the class name, each ending in a zero.
    static const char classes[] = "xolthokapp\0TXoltWatchHandlerv1";
    static_assert(sizeof(classes) == sizeof("xolthokapp") + sizeof("TXoltWatchHandlerv1"));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof(classes), classes);
    const std::string title = xoltwatch::HandlerTitle;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, std::uint32_t(title.size()), title.c_str());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                        atom("UTF8_STRING"), 8, std::uint32_t(title.size()), title.c_str());
}

void HookHost::readKeyMap() {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const std::uint8_t first = setup->min_keycode;
    const std::uint8_t count = std::uint8_t(setup->max_keycode - first + 1);
    const Owned<xcb_get_keyboard_mapping_reply_t> mapping{xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, count), nullptr)};
    if (!mapping) throw Error("The connection to the X display \"" + displayName() + "\" failed");
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    m_keys.setKeyMap(KeyMap(first, mapping->keysyms_per_keycode,
                            std::span<const std::uint32_t>(keysyms, std::size_t(length))));
}

void HookHost::selectRawEvents() {
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{};
    // The master devices only: each physical event once, synthetic ones (XTEST) included.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
}

std::uint32_t HookHost::messageReceived(WindowHandle, const WindowMessage& message) {
    switch (message.id) {
    case xoltwatch::AddReceiver:
        return addReceiver(message.first) ? 1 : 0;
    case xoltwatch::RemoveReceiver:
        removeReceiver(message.first);
        return 1;
    default:
        return 0;
    }
}

bool HookHost::addReceiver(WindowHandle window) {
    if (window == 0) return false;
    if (std::find(m_receivers.begin(), m_receivers.end(), window) != m_receivers.end()) return true;
    if (m_receivers.size() >= MaxReceivers) return false;
    // Told when the window goes; refused when there is no such window.
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const Owned<xcb_generic_error_t> error{xcb_request_check(
        m_connection,
        xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &events))};
    if (error) return false;
    m_receivers.push_back(window);
    return true;
}

void HookHost::removeReceiver(WindowHandle window) {
    const auto found = std::find(m_receivers.begin(), m_receivers.end(), window);
    if (found == m_receivers.end()) return;
    m_receivers.erase(found);
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    // The window may be gone already: then the server's error is of no interest.
    xcb_discard_reply(m_connection, xcb_change_window_attributes_checked(m_connection, window,
                                                                         XCB_CW_EVENT_MASK, &none)
                                        .sequence);
    xcb_flush(m_connection);
}

void HookHost::forward(const WindowMessage& message) {
    // A copy, as a receiver may go while the message is posted.
    const std::vector<WindowHandle> receivers = m_receivers;
    for (const WindowHandle receiver : receivers)
        m_messenger->post(receiver, message);
}

void HookHost::handle(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (mapping->request == XCB_MAPPING_KEYBOARD) readKeyMap();
        return;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        const auto found =
            std::find(m_receivers.begin(), m_receivers.end(), WindowHandle(destroyed->window));
        if (found != m_receivers.end()) m_receivers.erase(found);
        return;
    }
    if (type != XCB_GE_GENERIC) return;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_xinputOpcode) return;
    switch (generic->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
    case XCB_INPUT_RAW_KEY_RELEASE: {
        const auto* key = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
        const bool pressed = generic->event_type == XCB_INPUT_RAW_KEY_PRESS;
        if (const auto message = m_keys.key(std::uint8_t(key->detail), pressed)) forward(*message);
        break;
    }
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE: {
        const auto* button = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        if (m_receivers.empty()) break;
        // Raw events carry no position: the pointer's, asked now.
        const Owned<xcb_query_pointer_reply_t> pointer{xcb_query_pointer_reply(
            m_connection, xcb_query_pointer(m_connection, m_root), nullptr)};
        const int x = pointer ? pointer->root_x : 0;
        const int y = pointer ? pointer->root_y : 0;
        if (const auto message = KeyTracker::button(
                button->detail, generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS, x, y))
            forward(*message);
        break;
    }
    default:
        break;
    }
}

void HookHost::run() {
    const int xinputDescriptor = xcb_get_file_descriptor(m_connection);
    const int messengerDescriptor = m_messenger->eventDescriptor();
    try {
        for (;;) {
            // Both connections are drained before waiting: a reply read on one may leave events
            // queued there that its descriptor will not announce again.
            for (bool busy = true; busy;) {
                m_messenger->processEvents(std::chrono::milliseconds(0));
                busy = false;
                while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
                    handle(event.get());
                    busy = true;
                }
            }
            if (xcb_connection_has_error(m_connection)) return;
            // Idle costs nothing: the host sleeps until the display has something.
            pollfd watch[2] = {{xinputDescriptor, POLLIN, 0}, {messengerDescriptor, POLLIN, 0}};
            if (::poll(watch, 2, -1) < 0 && errno != EINTR) return;
        }
    } catch (const Error&) {
        // The messenger's connection was lost: the display has closed.
    }
}

} // namespace tvx
