/*
 * Converts the shutter shortcut between key presses, the " + "-joined stored text and a
 * key-plus-modifier-bits value for menus. ShortcutText writes Ctrl, Shift, Alt, then the key.
 * ShortcutFromText reads them back by searching for each word and taking the key from after the
 * last "+". portableText writes the same value in the order Ctrl, Alt, Shift, with no spaces.
 */
#include "core/text/ShortcutText.h"

#include "core/text/StepTrace.h"

namespace tvx {

namespace {

std::string keyName(int key) {
    if (key >= VirtualKey::F1 && key <= VirtualKey::F12)
        return "F" + std::to_string(key - VirtualKey::F1 + 1);
    // Digit and letter key codes equal their ASCII characters, so the code is its own name.
    return std::string(1, char(key));
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

int keyFromName(std::string_view name) {
    if (name.size() == 1) {
        // A digit or capital letter is its own key code; other characters name no key (a 'z'
        // is not the code of F11).
        const char c = name[0];
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ? c : 0;
    }
    // Past a single character, only "F" followed by one or two digits can name a key.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F')
        return 0;
    int number = 0;
    for (const char c : name.substr(1)) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    // A leading zero, as in "F05", is refused, and so is any number outside 1 to 12.
    if (name[1] == '0' || number < 1 || number > 12)
        return 0;
    return VirtualKey::F1 + number - 1;
}

} // namespace

bool IsShortcutKey(int key) {
    return (key >= VirtualKey::Digit0 && key <= VirtualKey::Digit9) ||
           (key >= VirtualKey::A && key <= VirtualKey::Z) ||
           (key >= VirtualKey::F1 && key <= VirtualKey::F12);
}

std::string ShortcutText(std::uint8_t modifiers, int virtualKey) {
    std::string text;
    const auto add = [&text](std::string_view word) {
        if (!text.empty())
            text += " + ";
        text += word;
    };
    if (modifiers & CtrlModifier)
        add("Ctrl");
    if (modifiers & ShiftModifier)
        add("Shift");
    if (modifiers & AltModifier)
        add("Alt");
    // A key that is no shortcut key adds nothing, so modifiers alone give a text such as "Ctrl +
    // Alt".
    if (IsShortcutKey(virtualKey))
        add(keyName(virtualKey));
    return text;
}

std::string ShortcutDialogText(std::uint8_t modifiers, int virtualKey) {
    std::string text = ShortcutText(modifiers, virtualKey);
    return text.empty() ? std::string(NoShortcutText) : text;
}

std::string MenuShortcut::portableText() const {
    if (isEmpty())
        return {};
    std::string text;
    if (modifiers & CtrlModifier)
        text += "Ctrl+";
    if (modifiers & AltModifier)
        text += "Alt+";
    if (modifiers & ShiftModifier)
        text += "Shift+";
    return text + keyName(key);
}

MenuShortcut ShortcutFromText(std::string_view text) {
    RecordSharedStep(SharedSteps().shortcutFromText);
    MenuShortcut shortcut;
    const auto plus = text.rfind('+');
    // For "Ctrl + F5", the last "+" leaves " F5", which trims to "F5" and becomes F1 + 4.
    shortcut.key = keyFromName(trimmed(plus == std::string_view::npos ? text : text.substr(plus + 1)));
    if (shortcut.isEmpty())
        return {};
    // Each modifier is found by a plain substring search anywhere in the text, not word by word.
    if (text.find("Ctrl") != std::string_view::npos)
        shortcut.modifiers |= CtrlModifier;
    if (text.find("Shift") != std::string_view::npos)
        shortcut.modifiers |= ShiftModifier;
    if (text.find("Alt") != std::string_view::npos)
        shortcut.modifiers |= AltModifier;
    return shortcut;
}

std::string ShutterButtonHint(std::string_view shortcutText) {
    if (shortcutText == NoShortcutText)
        return "Shutter Button";
    return "Shutter Button (" + std::string(shortcutText) + ")";
}

} // namespace tvx
