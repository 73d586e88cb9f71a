#pragma once

#include <cstdint>

namespace tvx {

struct CaptureState;

// The shutter shortcut pressed anywhere on the desktop, judged key message by key message (the
// camera window's XoltWatchKeyNative):
// - Shift, Ctrl and Alt set or clear their bits of ModifierState with every message;
// - while the options dialog is open nothing else happens (its shortcut field takes the keys);
// - a digit, letter or F1..F12 message, press or release alike, that comes 1000 ms or more
//   after LastKeyTick is evaluated: its shortcut text (modifiers in the fixed order Ctrl, Shift,
//   Alt, then the key) is compared with ShutterShortcutKey, case and all, and LastKeyTick
//   becomes `now` whether it matched or not.
// So one press of the shortcut fires once (its release follows within the second), a second
// press within the second is ignored, and any other key starts a second in which the shortcut
// is not recognised. Tick counts wrap at 2^32 ms; the difference is taken across the wrap.
// Returns whether the shutter runs.
bool GlobalShortcutKey(CaptureState& state, int keyCode, bool keyDown, bool optionsVisible,
                       std::uint32_t now);

// The time after an evaluated key in which no other is evaluated.
inline constexpr std::uint32_t GlobalShortcutPause = 1000;

} // namespace tvx
