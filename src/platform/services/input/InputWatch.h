#pragma once

#include "InputEvents.h"

#include <chrono>
#include <memory>
#include <string>

namespace tvx {

class Messenger;

// Watches the keys and mouse buttons of the whole desktop, not only of the program's windows,
// through the input hook host program.
class InputWatch {
public:
    // How long the desktop is searched for the hook host (started when missing) at start-up.
    static constexpr std::chrono::milliseconds DefaultFindLimit{5000};

    virtual ~InputWatch() = default;

    // Delivers the desktop's input to `events` from now until the watch is destroyed. Throws an
    // Error saying why when the input cannot be watched (no hook host answered); the program
    // then goes on without global keys.
    virtual void start(InputEvents& events) = 0;

    // The watch through the hook host on the messenger's display: looks for the host's window
    // and starts the host program (beside the running program, else on the search path) when
    // there is none, without waiting for it; start() waits for it, at most `findLimit` from the
    // first look. Opened early, the host comes up while the program builds its windows.
    static std::unique_ptr<InputWatch> open(Messenger& messenger,
                                            std::chrono::milliseconds findLimit = DefaultFindLimit);
};

} // namespace tvx
