#pragma once

// Private to the messenger: callers see only Messenger.h, never xcb.

#include "platform/services/messenger/Messenger.h"

#include <xcb/xcb.h>

#include <deque>
#include <map>
#include <vector>

namespace tvx {

// Messages between programs as X client messages. A message is a ClientMessage event sent to
// the window with an empty event mask, so the X server hands it to the program that created the
// window, whichever program that is (a Qt window's events reach Qt's connection, which hands them
// on through dispatch()). Its five 32-bit words:
//   _TVX_MESSAGE:  number, first, second, answer window (0: posted, no answer), serial
//   _TVX_COPYDATA: sender's window, property window, property name, answer window, serial
//   _TVX_ANSWER:   serial, result
// A copy-data text lies in a property of the sender's hidden window, which stays there until the
// answer came or the time ran out. Answers go to the sender's hidden window; one that comes too
// late carries an old serial and is dropped.
class X11Messenger : public Messenger {
public:
    // Throws Error when the display cannot be opened.
    X11Messenger();
    ~X11Messenger() override;
    X11Messenger(const X11Messenger&) = delete;
    X11Messenger& operator=(const X11Messenger&) = delete;

    void post(WindowHandle to, const WindowMessage& message) override;
    std::optional<std::uint32_t> send(WindowHandle to, const WindowMessage& message,
                                      std::chrono::milliseconds limit) override;
    std::optional<std::uint32_t> sendCopyData(WindowHandle to, WindowHandle from,
                                              const std::string& text,
                                              std::chrono::milliseconds limit) override;
    bool exists(WindowHandle window) override;
    WindowHandle find(const std::string& className, const std::string& title) override;
    std::unique_ptr<Subscription> receive(WindowHandle window, MessageReceiver& receiver) override;
    void activate(WindowHandle window) override;
    WindowHandle window() override { return m_window; }
    bool dispatch(const void* nativeEvent) override;
    int eventDescriptor() override;
    void processEvents(std::chrono::milliseconds limit) override;

    // The longest copy-data text taken from a sender: a path, with room to spare.
    static constexpr std::uint32_t MaxCopyDataLength = 64 * 1024;

private:
    class ReceiverSubscription;

    xcb_atom_t atom(const char* name);
    // Sends the event; false when the window does not exist.
    bool deliver(WindowHandle to, const xcb_client_message_event_t& event);
    std::optional<std::uint32_t> awaitAnswer(std::uint32_t serial, std::chrono::milliseconds limit);
    // Handles one event of the messenger's own connection (answers it keeps for awaitAnswer).
    void handle(const xcb_generic_event_t* event, std::uint32_t awaitedSerial,
                std::optional<std::uint32_t>& answer);
    void answer(WindowHandle to, std::uint32_t serial, std::uint32_t result);
    std::string copyDataText(WindowHandle window, xcb_atom_t property);
    std::string windowText(WindowHandle window, xcb_atom_t property, xcb_atom_t type);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_atom_t m_message = 0;
    xcb_atom_t m_copyData = 0;
    xcb_atom_t m_answer = 0;
    std::uint32_t m_serial = 0;
    std::map<WindowHandle, MessageReceiver*> m_receivers;
    // Messages for window() that came in while a send waited for its answer: delivered by the
    // next processEvents, so that no receiver runs in the middle of a send.
    std::deque<std::vector<std::uint8_t>> m_pending;
};

} // namespace tvx
