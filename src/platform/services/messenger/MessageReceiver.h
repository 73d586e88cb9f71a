#pragma once

#include "WindowMessage.h"

#include <string>

namespace tvx {

// What a program does with the messages that reach one of its windows. Called on the thread
// that runs the program's event loop; the result goes back to a sender that waits for it.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;

    virtual std::uint32_t messageReceived(WindowHandle window, const WindowMessage& message) = 0;
    // A copy-data message: the sender's window and the text it carried, without its
    // terminating zero.
    virtual std::uint32_t copyDataReceived(WindowHandle window, WindowHandle sender,
                                           const std::string& text) = 0;
};

} // namespace tvx
