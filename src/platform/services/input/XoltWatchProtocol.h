#pragma once

// What the input hook host and its clients say to each other: the host's window names, the
// message numbers and the layout of their parameters. Shared by both ends, so that they cannot
// drift apart.

#include "platform/services/messenger/WindowMessage.h"

#include <cstdint>

namespace tvx::xoltwatch {

// The host's window: found by these names.
inline constexpr const char* HandlerClassName = "TXoltWatchHandlerv1";
inline constexpr const char* HandlerTitle = "XoltWatchHandlerv1";
// The host's program file, beside the programs or on the search path.
inline constexpr const char* HostProgram = "xolthokapp";

// Client to host: wParam is the client's message window.
inline constexpr std::uint32_t AddReceiver = WindowMessage::User;        // sent; 1 when added
inline constexpr std::uint32_t RemoveReceiver = WindowMessage::User + 1; // posted

// Host to client.
inline constexpr std::uint32_t MouseDown = WindowMessage::User;     // position, button flags
inline constexpr std::uint32_t MouseMove = WindowMessage::User + 1; // x, y
inline constexpr std::uint32_t MouseUp = WindowMessage::User + 2;   // position, button flags
inline constexpr std::uint32_t KeyNative = WindowMessage::User + 3; // virtual key, keystroke flags
inline constexpr std::uint32_t ActivateShellWindow = WindowMessage::User + 4; // window
inline constexpr std::uint32_t WindowActivated = WindowMessage::User + 5;
inline constexpr std::uint32_t WindowCreated = WindowMessage::User + 6;
inline constexpr std::uint32_t WindowDestroyed = WindowMessage::User + 7;

// Button flags of MouseDown and MouseUp.
inline constexpr std::uint32_t LeftButtonFlag = 1u << 0;
inline constexpr std::uint32_t RightButtonFlag = 1u << 1;
inline constexpr std::uint32_t MiddleButtonFlag = 1u << 2;
inline constexpr std::uint32_t DoubleClickFlag = 1u << 3;

// The mouse position of MouseDown and MouseUp: X in the low 16 bits, Y in the high 16 bits, each
// as a signed 16-bit number (a screen left of or above the primary one has negative positions).
inline constexpr std::uint32_t PackPosition(int x, int y) {
    return (std::uint32_t(x) & 0xFFFFu) | ((std::uint32_t(y) & 0xFFFFu) << 16);
}
inline constexpr int PositionX(std::uint32_t position) {
    return std::int16_t(position & 0xFFFFu);
}
inline constexpr int PositionY(std::uint32_t position) {
    return std::int16_t(position >> 16);
}

// The keystroke flags of KeyNative, laid out as the system's key messages: bits 0-15 the repeat
// count, 16-23 the scan code, 24 an extended key (the right-hand Ctrl and Alt), 29 Alt held, 30
// the key was down before, 31 set for a release.
struct Keystroke {
    std::uint16_t repeatCount = 1;
    std::uint8_t scanCode = 0;
    bool extended = false;
    bool altDown = false;
    bool wasDown = false;
    bool released = false;

    constexpr std::uint32_t flags() const {
        return std::uint32_t(repeatCount) | (std::uint32_t(scanCode) << 16) |
               (extended ? 1u << 24 : 0u) | (altDown ? 1u << 29 : 0u) | (wasDown ? 1u << 30 : 0u) |
               (released ? 1u << 31 : 0u);
    }
};

} // namespace tvx::xoltwatch
