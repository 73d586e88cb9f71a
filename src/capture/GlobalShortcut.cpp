/*
 * Turns each desktop key message into a shutter decision: modifier keys update the shared
 * ModifierState first, then open options, the pause and non-shortcut keys each reject the message
 * before its text is compared.
 */
#include "capture/GlobalShortcut.h"

#include "capture/CaptureState.h"
#include "core/text/ShortcutText.h"

namespace tvx {

namespace {

// Zero for any other key, so the modifier update below is skipped.
std::uint8_t modifierBit(int keyCode) {
    switch (keyCode) {
    case VirtualKey::Shift:
        return ShiftModifier;
    case VirtualKey::Alt:
        return AltModifier;
    case VirtualKey::Control:
        return CtrlModifier;
    default:
        return 0;
    }
}

} // namespace

bool GlobalShortcutKey(CaptureState& state, int keyCode, bool keyDown, bool optionsVisible,
                       std::uint32_t now) {
    if (const std::uint8_t bit = modifierBit(keyCode)) {
        if (keyDown)
            state.ModifierState |= bit;
        else
            state.ModifierState &= std::uint8_t(~bit);
    }
    if (optionsVisible) return false;
    // Unsigned subtraction gives the elapsed time across a wrap: last 0xFFFFFF00 and now 0x100
    // give 512, still inside the pause.
    if (now - state.LastKeyTick < GlobalShortcutPause) return false;
    if (!IsShortcutKey(keyCode)) return false;
    const bool match =
        ShortcutText(state.ModifierState, keyCode) == state.Settings.ShutterShortcutKey;
    state.LastKeyTick = now;
    return match;
}

} // namespace tvx
