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
    // Whether the handle still names a window (a stale handle of a closed program does not).
    virtual bool exists(WindowHandle window) = 0;
    // The first top-level window with that class name and title; 0 when there is none.
    virtual WindowHandle find(const std::string& className, const std::string& title) = 0;
    // Delivers what reaches `window`, one of this program's own, to the receiver until the
    // subscription is destroyed.
    virtual std::unique_ptr<Subscription> receive(WindowHandle window,
                                                  MessageReceiver& receiver) = 0;

    // The desktop's messenger; where there is none, one whose every call throws an Error
    // saying why.
    static std::unique_ptr<Messenger> open();
};

} // namespace tvx
