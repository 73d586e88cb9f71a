#pragma once

#include "core/image/Geometry.h"

#include <cstdint>

namespace tvx {

// A key pressed or released anywhere on the desktop, in the terms of the system's key
// messages: its virtual key code ('0'-'9' and 'A'-'Z' as their characters, F1-F12 as 112-123,
// Shift 16, Ctrl 17, Alt 18) and its keystroke flags (bits 0-15 repeat count, 16-23 scan code,
// 24 extended key, 29 Alt held, 30 was down before, 31 set for a release).
struct InputKey {
    std::uint32_t keyCode = 0;
    std::uint32_t flags = 0;

    bool released() const { return (flags & 0x80000000u) != 0; }
};

enum class InputButton { Left, Right, Middle };

// A mouse button pressed or released anywhere on the desktop.
struct InputMouseButton {
    InputButton button = InputButton::Left;
    bool pressed = false;
    bool doubleClick = false;
    Point position;
};

// What the program does with the desktop's input; called on the thread that runs its event loop.
class InputEvents {
public:
    virtual ~InputEvents() = default;

    virtual void keyChanged(const InputKey& key) = 0;
    virtual void mouseButtonChanged(const InputMouseButton& button) = 0;
};

} // namespace tvx
