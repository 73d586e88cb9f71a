#pragma once

#include <cstdint>

namespace tvx {

// A window of any program on the desktop, as the programs hand it to each other in messages
// and on command lines: an X window id, written in decimal. 0 is no window.
using WindowHandle = std::uint32_t;

// A message between programs: its number and two 32-bit parameters.
struct WindowMessage {
    // Asks a window to close, as its close box would.
    static constexpr std::uint32_t Close = 16;
    // The programs' own messages start here: the tutorial player's notices, the input hook
    // host's protocol.
    static constexpr std::uint32_t User = 1024;

    std::uint32_t id = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    bool operator==(const WindowMessage&) const = default;
};

} // namespace tvx
