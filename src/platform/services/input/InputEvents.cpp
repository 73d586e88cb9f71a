#include "InputEvents.h"

#include "XoltWatchProtocol.h"

#include "core/text/ShortcutText.h"

namespace tvx {

namespace {

// The right-hand Shift has a scan code of its own; the right-hand Ctrl and Alt are extended keys.
constexpr std::int32_t RightShiftScanCode = 0x36;

std::string keyName(int keyCode, std::int32_t scanCode, bool extended) {
    switch (keyCode) {
    case VirtualKey::Shift:
        return scanCode == RightShiftScanCode ? "Right Shift" : "Shift";
    case VirtualKey::Control:
        return extended ? "Right Ctrl" : "Ctrl";
    case VirtualKey::Alt:
        return extended ? "Right Alt" : "Alt";
    default:
        // The shortcut text of the key alone: "7", "Z", "F5".
        return ShortcutText(0, keyCode);
    }
}

} // namespace

TXoltKeyInfo KeyInfoFromFlags(int keyCode, std::uint32_t flags) {
    TXoltKeyInfo info;
    info.RepeatCount = std::int32_t(flags & 0xFFFFu);
    info.ScanCode = std::int32_t((flags >> 16) & 0xFFu);
    info.Extended = (flags & (1u << 24)) != 0;
    info.AltDown = (flags & (1u << 29)) != 0;
    info.WasDown = (flags & (1u << 30)) != 0;
    info.KeyDown = (flags & (1u << 31)) == 0;
    info.KeyName = keyName(keyCode, info.ScanCode, info.Extended);
    return info;
}

InputMouseButton MouseButtonFromMessage(std::uint32_t position, std::uint32_t buttonFlags) {
    InputMouseButton mouse;
    if (buttonFlags & xoltwatch::MiddleButtonFlag)
        mouse.button = InputButton::Middle;
    else if (buttonFlags & xoltwatch::RightButtonFlag)
        mouse.button = InputButton::Right;
    else
        mouse.button = InputButton::Left;
    mouse.doubleClick = (buttonFlags & xoltwatch::DoubleClickFlag) != 0;
    mouse.position = Point{xoltwatch::PositionX(position), xoltwatch::PositionY(position)};
    return mouse;
}

} // namespace tvx
