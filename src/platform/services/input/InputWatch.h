#pragma once

#include "InputEvents.h"

#include <chrono>
#include <memory>

namespace tvx {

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

    // The watch through the hook host found (or started) within the limit; otherwise one whose
    // start() throws the reason.
    static std::unique_ptr<InputWatch> open(std::chrono::milliseconds findLimit = DefaultFindLimit);
};

} // namespace tvx
