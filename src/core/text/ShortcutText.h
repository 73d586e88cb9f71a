#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvx {

// The shutter shortcut as text: "(none)", or up to three modifier words in the fixed order
// "Ctrl", "Shift", "Alt" followed by at most one key ("0".."9", "A".."Z", "F1".."F12"), joined
// by " + ". The options dialog builds it from a key press, the global key watch builds it for
// every key pressed anywhere and compares it with the stored one, and the tray menu turns it back
// into a menu shortcut.

// Virtual key codes as the hook host and the key events deliver them.
namespace VirtualKey {
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Digit0 = 48;
constexpr int Digit9 = 57;
constexpr int A = 65;
constexpr int Z = 90;
constexpr int F1 = 112;
constexpr int F12 = 123;
} // namespace VirtualKey

// Modifier bits, as the camera window keeps them in ModifierState.
enum ShortcutModifier : std::uint8_t {
    ShiftModifier = 1 << 0,
    AltModifier = 1 << 1,
    CtrlModifier = 1 << 2,
};

inline constexpr std::string_view NoShortcutText = "(none)";
inline constexpr std::string_view DefaultShortcutText = "Ctrl + Alt + Z";

// A digit, a letter or F1..F12: the keys a shortcut may end in.
bool IsShortcutKey(int virtualKey);

// The modifier words of `modifiers`, then the key when it is a shortcut key; empty when there is
// neither. Ctrl, Alt and Z give "Ctrl + Alt + Z"; Shift and F5 "Shift + F5"; 7 alone "7".
std::string ShortcutText(std::uint8_t modifiers, int virtualKey);
// As the options dialog shows a key press: ShortcutText, or "(none)" when that is empty (Space).
std::string ShortcutDialogText(std::uint8_t modifiers, int virtualKey);

// A menu shortcut: a key with its modifiers. No key means no shortcut.
struct MenuShortcut {
    int key = 0; // virtual key code; 0 for none
    std::uint8_t modifiers = 0;

    bool isEmpty() const { return key == 0; }
    // "Ctrl+Alt+Shift+F5": the portable form that toolkit key sequences parse.
    std::string portableText() const;
    bool operator==(const MenuShortcut&) const = default;
};

// The modifiers whose words occur anywhere in the text, with the key named after its last "+"
// (or by the whole text): "Ctrl + F5" is Ctrl+F5, never Ctrl+5. A text without a key ("(none)",
// "", or modifiers alone such as "Ctrl + Alt") gives no shortcut: a menu cannot show a shortcut
// that no key press completes.
MenuShortcut ShortcutFromText(std::string_view text);

// The camera window's shutter hint for a stored shortcut text: "Shutter Button" for "(none)",
// else "Shutter Button (" + text + ")". The tray's "Take Photo" item carries
// ShortcutFromText(text), which is empty for "(none)".
std::string ShutterButtonHint(std::string_view shortcutText);

} // namespace tvx
