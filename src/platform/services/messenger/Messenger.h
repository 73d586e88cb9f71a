#pragma once

#include "MessageReceiver.h"
#include "WindowMessage.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace tvx {

// Messages between the programs of the desktop, addressed to their windows: the tutorial
// player's notices to its launcher, the launcher's lesson switch, the input hook host's events.
class Messenger {
public:
    // Ends delivery to a receiver when it goes.
    class Subscription {
    public:
        virtual ~Subscription() = default;
    };

    virtual ~Messenger() = default;

    // Queues the message for the window and returns at once.
    virtual void post(WindowHandle to, const WindowMessage& message) = 0;
    // Delivers the message and waits at most `limit` for the window's result; nothing when no
    // result came in time (the window is gone, or its program does not answer).
    virtual std::optional<std::uint32_t> send(WindowHandle to, const WindowMessage& message,
                                              std::chrono::milliseconds limit) = 0;
    // The copy-data message: hands the window a zero-terminated text (a path) together with
    // the sender's window, and waits as send() does.
    virtual std::optional<std::uint32_t> sendCopyData(WindowHandle to, WindowHandle from,
                                                      const std::string& text,
                                                      std::chrono::milliseconds limit) = 0;
    // Asks the desktop to bring the window (another program's top-level window) to the front and
    // give it the keyboard, as the user would by choosing it in a task bar; returns at once.
    virtual void activate(WindowHandle window) = 0;
    // Whether the handle still names a window (a stale handle of a closed program does not).
    virtual bool exists(WindowHandle window) = 0;
    // The first top-level window with that class name and title; 0 when there is none.
    virtual WindowHandle find(const std::string& className, const std::string& title) = 0;
    // Delivers what reaches `window`, one of this program's own, to the receiver until the
    // subscription is destroyed.
    virtual std::unique_ptr<Subscription> receive(WindowHandle window,
                                                  MessageReceiver& receiver) = 0;

    // A hidden window of the messenger's own: the address of a program without windows of its
    // own (the input hook host), and where the answers to sent messages come back.
    virtual WindowHandle window() = 0;
    // Messages to windows that the program's toolkit created reach the toolkit's connection to
    // the desktop: the toolkit hands each event it gets here (for X11 an xcb_generic_event_t).
    // True when it was a message for a receiver and has been delivered.
    virtual bool dispatch(const void* nativeEvent) = 0;
    // Messages to window() reach the messenger's own connection: a descriptor that turns
    // readable when some are waiting (-1 for none), and the call that delivers them, waiting at
    // most `limit` for the first.
    virtual int eventDescriptor() = 0;
    virtual void processEvents(std::chrono::milliseconds limit) = 0;

    // The desktop's messenger; where there is none, one whose every call throws an Error
    // saying why.
    static std::unique_ptr<Messenger> open();
};

} // namespace tvx
