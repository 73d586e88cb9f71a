/*
 * Carries messages between programs as X client messages over an xcb connection of its own, with a
 * hidden input-only window as its address. post() and send() wrap a WindowMessage in a
 * _TVX_MESSAGE event, and sendCopyData() first puts the text in a property of that hidden window.
 * send() and sendCopyData() number each request with a serial and wait in awaitAnswer(), which
 * reads the connection's events and parks other client messages in m_pending, so receivers run
 * only from processEvents() or the toolkit's calls to dispatch(). dispatch() finds the target
 * window among the receive() subscriptions, calls its receiver and sends a _TVX_ANSWER back when
 * an answer window was given.
 */
#include "X11Messenger.h"

#include "core/Error.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tvx {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// xcb hands out replies, events and errors allocated with malloc.
template <typename T> using Owned = std::unique_ptr<T, FreeDeleter>;

// The event's type without the bit that marks events sent by another client.
std::uint8_t eventType(const xcb_generic_event_t* event) {
    return event->response_type & 0x7F;
}

// Used only in error texts; an unset or empty DISPLAY shows as (none).
std::string displayName() {
    const char* display = std::getenv("DISPLAY");
    return display && *display ? display : "(none)";
}

} // namespace

// When destroyed, it removes whatever receiver is registered for its window; it holds a reference
// to the messenger, so it must not outlive it.
class X11Messenger::ReceiverSubscription : public Messenger::Subscription {
public:
    ReceiverSubscription(X11Messenger& messenger, WindowHandle window)
        : m_messenger(messenger), m_window(window) {}
    ~ReceiverSubscription() override { m_messenger.m_receivers.erase(m_window); }

private:
    X11Messenger& m_messenger;
    WindowHandle m_window;
};

X11Messenger::X11Messenger() {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // A throwing constructor never runs the destructor, so these checks disconnect themselves
    // before throwing.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        throw Error("Cannot open the X display \"" + displayName() + "\"");
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps through the roots to the screen that xcb_connect chose: for a display such as :0.1,
    // screenNumber is 1 and the loop takes one step.
    for (int i = 0; it.rem && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(m_connection);
        throw Error("The X display \"" + displayName() + "\" has no such screen");
    }
    m_root = it.data->root;
    m_message = atom("_TVX_MESSAGE");
    m_copyData = atom("_TVX_COPYDATA");
    m_answer = atom("_TVX_ANSWER");
    // Never mapped: it only has to exist, to be addressed and to carry copy-data texts.
    m_window = xcb_generate_id(m_connection);
    // Checked, so the server has made the window before anyone can learn its handle: another
    // program's message to it must not find it missing.
    const Owned<xcb_generic_error_t> error{xcb_request_check(
        m_connection,
        xcb_create_window_checked(m_connection, 0, m_window, m_root, -1, -1, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr))};
    if (error) {
        xcb_disconnect(m_connection);
        throw Error("The X display \"" + displayName() + "\" refused a window");
    }
}

X11Messenger::~X11Messenger() {
    xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

// Interns the name, creating the atom when it does not exist yet (only_if_exists is 0), and waits
// for the server's reply; a null reply means the connection failed.
xcb_atom_t X11Messenger::atom(const char* name) {
    const auto cookie = xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name);
    const Owned<xcb_intern_atom_reply_t> reply{
        xcb_intern_atom_reply(m_connection, cookie, nullptr)};
    if (!reply) throw Error("The connection to the X display \"" + displayName() + "\" failed");
    return reply->atom;
}

// Handle 0 returns false without sending anything. The send is checked, so this waits for a round
// trip: a server error, such as BadWindow for a stale handle, makes it false, and a lost
// connection throws.
bool X11Messenger::deliver(WindowHandle to, const xcb_client_message_event_t& event) {
    if (to == 0) return false;
    // An empty event mask sends the event to the program that created the window.
    const auto cookie = xcb_send_event_checked(m_connection, 0, to, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event));
    const Owned<xcb_generic_error_t> error{xcb_request_check(m_connection, cookie)};
    if (xcb_connection_has_error(m_connection))
        throw Error("The connection to the X display \"" + displayName() + "\" was lost");
    return !error;
}

namespace {

// Builds a format-32 client message; words not given stay zero, and every caller passes five, the
// size of data32.
xcb_client_message_event_t clientMessage(WindowHandle to, xcb_atom_t type,
                                         std::initializer_list<std::uint32_t> words) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = type;
    std::copy(words.begin(), words.end(), event.data.data32);
    return event;
}

} // namespace

void X11Messenger::post(WindowHandle to, const WindowMessage& message) {
    // A posted message to a window that is gone is lost, as on any desktop.
    deliver(to, clientMessage(to, m_message, {message.id, message.first, message.second, 0, 0}));
}

std::optional<std::uint32_t> X11Messenger::send(WindowHandle to, const WindowMessage& message,
                                                std::chrono::milliseconds limit) {
    // Takes the next serial and skips 0 on wraparound, because 0 tells handle() that no send
    // waits: after 4294967295 comes 0, so the second increment makes it 1.
    const std::uint32_t serial = ++m_serial ? m_serial : ++m_serial;
    // The answer window is our hidden one, so the answer arrives on this connection, where
    // awaitAnswer() reads it.
    if (!deliver(to, clientMessage(to, m_message,
                                   {message.id, message.first, message.second, m_window, serial})))
        return std::nullopt;
    return awaitAnswer(serial, limit);
}

std::optional<std::uint32_t> X11Messenger::sendCopyData(WindowHandle to, WindowHandle from,
                                                        const std::string& text,
                                                        std::chrono::milliseconds limit) {
    // The receiver reads at most MaxCopyDataLength bytes, and the terminating zero must fit in
    // them: 65535 characters is the longest text accepted.
    if (text.size() >= MaxCopyDataLength) throw Error("The text is too long to hand over.");
    const std::uint32_t serial = ++m_serial ? m_serial : ++m_serial;
    // The text with its terminating zero, as the receiver expects it.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_copyData, XCB_ATOM_STRING,
                        8, std::uint32_t(text.size() + 1), text.c_str());
    std::optional<std::uint32_t> result;
    // The receiver reads the text from m_window's m_copyData property and sends its answer to
    // m_window as well.
    if (deliver(to, clientMessage(to, m_copyData, {from, m_window, m_copyData, m_window, serial})))
        result = awaitAnswer(serial, limit);
    // The text is removed whether or not an answer came; the flush is needed because no reply
    // follows to push these requests out.
    xcb_delete_property(m_connection, m_window, m_copyData);
    xcb_flush(m_connection);
    return result;
}

// Reads events until the answer with this serial arrives or the deadline passes: each pass first
// takes events xcb has already queued, then sleeps in poll() on the socket for the time left.
std::optional<std::uint32_t> X11Messenger::awaitAnswer(std::uint32_t serial,
                                                       std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::optional<std::uint32_t> result;
    while (!result) {
        if (xcb_connection_has_error(m_connection))
            throw Error("The connection to the X display \"" + displayName() + "\" was lost");
        // Events that xcb has already read sit in its queue and would not wake poll(), so they are
        // handled before any wait.
        if (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
            handle(event.get(), serial, result);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd watch{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&watch, 1, int(std::min<std::int64_t>(left.count() + 1, 60'000)));
    }
    return result;
}

void X11Messenger::handle(const xcb_generic_event_t* event, std::uint32_t awaitedSerial,
                          std::optional<std::uint32_t>& answer) {
    // Events that are not client messages are dropped here.
    if (eventType(event) != XCB_CLIENT_MESSAGE) return;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (message->type == m_answer) {
        // An answer with another serial, or one that arrives while no send waits, is dropped.
        if (awaitedSerial != 0 && message->data.data32[0] == awaitedSerial)
            answer = message->data.data32[1];
        return;
    }
    if (awaitedSerial != 0) {
        // A message for one of our windows while a send waits: it runs after the send.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(event);
        // A client message is 32 bytes, so the copy holds the whole event for dispatch() to read
        // later.
        m_pending.emplace_back(bytes, bytes + sizeof(xcb_client_message_event_t));
        return;
    }
    // With no send waiting, the message goes straight to its receiver.
    dispatch(event);
}

// Accepts only format-32 messages of the two protocol types that are addressed to a window with a
// receiver; for anything else it returns false, and the toolkit handles the event itself.
bool X11Messenger::dispatch(const void* nativeEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(nativeEvent);
    if (!event || eventType(event) != XCB_CLIENT_MESSAGE) return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (message->format != 32 || (message->type != m_message && message->type != m_copyData))
        return false;
    const auto found = m_receivers.find(message->window);
    if (found == m_receivers.end()) return false;
    MessageReceiver& receiver = *found->second;
    const std::uint32_t* words = message->data.data32;
    if (message->type == m_message) {
        const std::uint32_t result =
            receiver.messageReceived(message->window, {words[0], words[1], words[2]});
        // Word 3 is the answer window (0 for a posted message), and the answer carries the
        // sender's serial from word 4.
        if (words[3] != 0) answer(words[3], words[4], result);
    } else {
        // Words 1 and 2 name the sender's window and the property that holds the text; the sender
        // deletes it once the answer comes, so the text is read before answering.
        const std::string text = copyDataText(words[1], words[2]);
        const std::uint32_t result = receiver.copyDataReceived(message->window, words[0], text);
        // A copy-data message is always answered; deliver() skips an answer window of 0.
        answer(words[3], words[4], result);
    }
    return true;
}

void X11Messenger::answer(WindowHandle to, std::uint32_t serial, std::uint32_t result) {
    // The sender may have given up and gone: then nobody hears the answer.
    deliver(to, clientMessage(to, m_answer, {serial, result, 0, 0, 0}));
}

std::string X11Messenger::copyDataText(WindowHandle window, xcb_atom_t property) {
    // The length is given in 32-bit units, so this reads at most MaxCopyDataLength bytes; a longer
    // property is cut short, not refused.
    const auto cookie = xcb_get_property(m_connection, 0, window, property,
                                         XCB_GET_PROPERTY_TYPE_ANY, 0, MaxCopyDataLength / 4);
    const Owned<xcb_get_property_reply_t> reply{
        xcb_get_property_reply(m_connection, cookie, nullptr)};
    // The sender's window is gone, or the property holds no 8-bit text.
    if (!reply || reply->format != 8) return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::size_t length = std::size_t(xcb_get_property_value_length(reply.get()));
    // The text ends at its terminating zero.
    return std::string(bytes, std::find(bytes, bytes + length, '\0'));
}

void X11Messenger::activate(WindowHandle window) {
    // 0 is no window and is ignored.
    if (window == 0) return;
    // The window manager's activation request (EWMH _NET_ACTIVE_WINDOW) on behalf of the user
    // (source 2, as a task bar sends it): a plain request from an application would fall to the
    // manager's focus stealing prevention, while here the user asked for the window.
    constexpr std::uint32_t FromTheUser = 2;
    const xcb_client_message_event_t event =
        clientMessage(window, atom("_NET_ACTIVE_WINDOW"), {FromTheUser, XCB_CURRENT_TIME, 0, 0, 0});
    // Sent to the root with the substructure masks, where the window manager listens; unchecked
    // and flushed, so it does not wait for the manager.
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

// A round trip for the window's attributes: for a handle that names no window, the server answers
// with an error, so the reply is null.
bool X11Messenger::exists(WindowHandle window) {
    if (window == 0) return false;
    const Owned<xcb_get_window_attributes_reply_t> reply{xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr)};
    return reply != nullptr;
}

// Reads up to 1024 32-bit units (4 KiB) of the property. A missing window or property, another
// type or a format other than 8 bits yields an empty text.
std::string X11Messenger::windowText(WindowHandle window, xcb_atom_t property, xcb_atom_t type) {
    const Owned<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1024), nullptr)};
    if (!reply || reply->format != 8) return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(bytes, std::size_t(xcb_get_property_value_length(reply.get())));
}

// Looks at two levels only: each child of the root, then that child's children, skipping our
// hidden window; the first match in the server's bottom-to-top stacking order wins. With both
// names empty, the first window it looks at matches.
WindowHandle X11Messenger::find(const std::string& className, const std::string& title) {
    // The windows of the programs: children of the root, or (under a window manager that frames
    // them) of its frames.
    const xcb_atom_t netName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const auto matches = [&](xcb_window_t window) {
        if (!className.empty()) {
            // WM_CLASS holds the instance name and the class name, each ending in a zero.
            const std::string classes = windowText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
            // For example, player, a zero, Player, a zero splits after player and compares Player
            // with className; a text with no zero never matches.
            const std::size_t split = classes.find('\0');
            if (split == std::string::npos) return false;
            const std::string name = classes.substr(split + 1);
            if (name.substr(0, name.find('\0')) != className) return false;
        }
        if (title.empty()) return true;
        // _NET_WM_NAME in UTF-8 is tried first; when it is empty, the older WM_NAME is used.
        std::string caption = windowText(window, netName, utf8);
        if (caption.empty()) caption = windowText(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        return caption == title;
    };
    const auto children = [&](xcb_window_t parent) {
        const Owned<xcb_query_tree_reply_t> tree{
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr)};
        // A window that has vanished meanwhile gives no tree, and so no children.
        if (!tree) return std::vector<xcb_window_t>{};
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
    };
    for (const xcb_window_t top : children(m_root)) {
        if (top == m_window) continue;
        if (matches(top)) return top;
        for (const xcb_window_t inner : children(top))
            if (matches(inner)) return inner;
    }
    return 0;
}

std::unique_ptr<Messenger::Subscription> X11Messenger::receive(WindowHandle window,
                                                               MessageReceiver& receiver) {
    // A second receive() for the same window replaces the earlier receiver.
    m_receivers[window] = &receiver;
    return std::make_unique<ReceiverSubscription>(*this, window);
}

int X11Messenger::eventDescriptor() {
    return xcb_get_file_descriptor(m_connection);
}

// First delivers the messages parked during a send, oldest first. Then it waits up to the limit,
// but only when no event is queued yet, and delivers everything read; a zero limit never blocks.
void X11Messenger::processEvents(std::chrono::milliseconds limit) {
    std::optional<std::uint32_t> none;
    while (!m_pending.empty()) {
        // The message is moved out and popped before dispatch, because a receiver that sends in
        // turn may add to m_pending while this runs.
        const std::vector<std::uint8_t> event = std::move(m_pending.front());
        m_pending.pop_front();
        dispatch(event.data());
    }
    Owned<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)};
    if (!event && limit.count() > 0) {
        pollfd watch{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&watch, 1, int(std::min<std::int64_t>(limit.count(), 60'000)));
        event.reset(xcb_poll_for_event(m_connection));
    }
    while (event) {
        // Serial 0 means no send waits, so each message goes straight to dispatch().
        handle(event.get(), 0, none);
        event.reset(xcb_poll_for_event(m_connection));
    }
    // A connection that was lost without any event is reported here, after everything read has
    // been delivered.
    if (xcb_connection_has_error(m_connection))
        throw Error("The connection to the X display \"" + displayName() + "\" was lost");
}

} // namespace tvx
