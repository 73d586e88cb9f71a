#pragma once

#include "core/image/Geometry.h"
#include "platform/services/messenger/WindowMessage.h"

#include <cstdint>
#include <string>

namespace tvx {

// A key message of the desktop, taken apart: the fields of its keystroke flags (see
// xoltwatch::Keystroke) and the key's name.
struct TXoltKeyInfo {
    std::int32_t RepeatCount = 0;
    std::int32_t ScanCode = 0;
    bool Extended = false;
    bool AltDown = false;
    bool WasDown = false;
    // A press; false for a release.
    bool KeyDown = false;
    // How the keyboard names the key ("Z", "F5", "Ctrl", "Right Alt"); empty for a key without
    // a name here. At most 79 characters.
    std::string KeyName;
};

// The fields of keystroke `flags` of key `keyCode`.
TXoltKeyInfo KeyInfoFromFlags(int keyCode, std::uint32_t flags);

enum class InputButton { Left, Right, Middle };

// A mouse button pressed or released anywhere on the desktop. Its shift state is the button
// itself, with the double click when that is set.
struct InputMouseButton {
    InputButton button = InputButton::Left;
    bool doubleClick = false;
    Point position;
};

// The button of a mouse message's button flags: the middle one before the right one before the
// left one, as a message names one button only.
InputMouseButton MouseButtonFromMessage(std::uint32_t position, std::uint32_t buttonFlags);

// What a program does with the desktop's input, event by event; an event it does not take is
// skipped. Called on the thread that runs the program's event loop.
class InputEvents {
public:
    virtual ~InputEvents() = default;

    virtual void OnActivateShellWindow(WindowHandle) {}
    virtual void OnWindowActivated(WindowHandle) {}
    virtual void OnWindowCreated(WindowHandle) {}
    virtual void OnWindowDestroyed(WindowHandle) {}
    virtual void OnKeyNative(int /*KeyCode*/, const TXoltKeyInfo& /*Info*/) {}
    virtual void OnMouseDown(const InputMouseButton&) {}
    virtual void OnMouseMove(Point) {}
    virtual void OnMouseUp(const InputMouseButton&) {}
};

} // namespace tvx
