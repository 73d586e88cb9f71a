#include "hookhost/KeyMap.h"

#include "core/text/ShortcutText.h"

namespace tvx {

namespace {

// Keysyms of the X protocol (X Window System Protocol, appendix A).
constexpr std::uint32_t XK_Shift_L = 0xFFE1, XK_Shift_R = 0xFFE2;
constexpr std::uint32_t XK_Control_L = 0xFFE3, XK_Control_R = 0xFFE4;
constexpr std::uint32_t XK_Meta_L = 0xFFE7, XK_Meta_R = 0xFFE8;
constexpr std::uint32_t XK_Alt_L = 0xFFE9, XK_Alt_R = 0xFFEA;
constexpr std::uint32_t XK_F1 = 0xFFBE, XK_F12 = 0xFFC9;

// X key codes of the evdev driver are the kernel's key codes plus 8, and the kernel's codes of
// the main block are the PC keyboard's scan codes (set 1). The right-hand Ctrl and Alt are the
// left-hand scan codes with the extended bit, as the system's key messages give them.
constexpr std::uint8_t EvdevOffset = 8;
constexpr std::uint8_t ScanCtrl = 0x1D;
constexpr std::uint8_t ScanAlt = 0x38;

} // namespace

int VirtualKeyOfKeysyms(std::uint32_t unshifted, std::uint32_t shifted) {
    switch (unshifted) {
    case XK_Shift_L:
    case XK_Shift_R:
        return VirtualKey::Shift;
    case XK_Control_L:
    case XK_Control_R:
        return VirtualKey::Control;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return VirtualKey::Alt;
    default:
        break;
    }
    if (unshifted >= 'a' && unshifted <= 'z') return int(unshifted - 'a') + VirtualKey::A;
    if (unshifted >= 'A' && unshifted <= 'Z') return int(unshifted);
    if (unshifted >= XK_F1 && unshifted <= XK_F12) return int(unshifted - XK_F1) + VirtualKey::F1;
    for (const std::uint32_t keysym : {unshifted, shifted})
        if (keysym >= '0' && keysym <= '9') return int(keysym);
    return 0;
}

KeyMap::KeyMap(std::uint8_t minKeycode, std::uint8_t perKeycode,
               std::span<const std::uint32_t> keysyms) {
    if (perKeycode == 0) return;
    for (std::size_t i = 0; i < keysyms.size() / perKeycode; ++i) {
        const std::size_t keycode = minKeycode + i;
        if (keycode > 255) break;
        const std::uint32_t unshifted = keysyms[i * perKeycode];
        const std::uint32_t shifted = perKeycode > 1 ? keysyms[i * perKeycode + 1] : 0;
        KeyIdentity& key = m_keys[keycode];
        key.virtualKey = VirtualKeyOfKeysyms(unshifted, shifted);
        if (key.virtualKey == 0) continue;
        if (unshifted == XK_Control_R || unshifted == XK_Alt_R) {
            key.scanCode = unshifted == XK_Control_R ? ScanCtrl : ScanAlt;
            key.extended = true;
        } else if (keycode >= EvdevOffset && keycode - EvdevOffset < 0x80) {
            key.scanCode = std::uint8_t(keycode - EvdevOffset);
        }
    }
}

} // namespace tvx
