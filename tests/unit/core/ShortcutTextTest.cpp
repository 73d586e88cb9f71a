/*
 * Checks how a modifier mask and a virtual key turn into display text, and back. ShortcutText and
 * ShortcutDialogText build the text. ShortcutFromText parses text into a MenuShortcut, and its
 * portableText gives the compact form. ShutterButtonHint wraps any text in a label. The last test
 * feeds every text the builder can produce back through the parser, so the two directions must
 * agree on every accepted key.
 */
#include "core/text/ShortcutText.h"

#include <gtest/gtest.h>

using namespace tvx;

namespace {

// The words always come out as Ctrl, Shift, Alt, whatever order the mask bits were combined in.
// The dialog form differs from the plain one only where the plain text is empty; there it shows
// (none).
TEST(ShortcutText, BuildsModifierWordsInTheFixedOrderThenTheKey) {
    struct Case {
        std::uint8_t modifiers;
        int key;
        const char* text;
        const char* dialogText;
    };
    const Case cases[] = {
        {CtrlModifier | AltModifier, 'Z', "Ctrl + Alt + Z", "Ctrl + Alt + Z"},
        {AltModifier | CtrlModifier | ShiftModifier, '7', "Ctrl + Shift + Alt + 7",
         "Ctrl + Shift + Alt + 7"},
        {ShiftModifier, VirtualKey::F1 + 4, "Shift + F5", "Shift + F5"},
        {0, VirtualKey::F12, "F12", "F12"},
        {0, '7', "7", "7"},
        {0, '0', "0", "0"},
        {CtrlModifier, 'A', "Ctrl + A", "Ctrl + A"},
        // Keys outside digits, letters and F1..F12 add nothing.
        {CtrlModifier | AltModifier, ' ', "Ctrl + Alt", "Ctrl + Alt"},
        {CtrlModifier, VirtualKey::Control, "Ctrl", "Ctrl"},
        {0, ' ', "", "(none)"},
        {0, 'a', "", "(none)"}, // lower-case codes are not virtual keys of letters
        {0, VirtualKey::F12 + 1, "", "(none)"},
        {0, '0' - 1, "", "(none)"},
    };
    for (const auto& c : cases) {
        // The key code is streamed on failure because several rows share the same expected text
        // and would otherwise look alike.
        EXPECT_EQ(ShortcutText(c.modifiers, c.key), c.text) << c.key;
        EXPECT_EQ(ShortcutDialogText(c.modifiers, c.key), c.dialogText) << c.key;
    }
}

// The key comes from the last word, and F-names are read whole, so Ctrl + F5 gives F5 and F10
// gives F10 rather than a digit. If the last word is not an accepted key, both key and modifiers
// come back 0, even when Ctrl or Alt were written. Such words include a lower-case letter, a
// modifier, F13, F0 and F05. portableText drops the spaces and orders the modifiers Ctrl, Alt,
// Shift, which is not the display order.
TEST(ShortcutText, FromTextFindsTheKeyAtTheEnd) {
    struct Case {
        const char* text;
        int key;
        std::uint8_t modifiers;
        const char* portable;
    };
    const Case cases[] = {
        {"Ctrl + Alt + Z", 'Z', CtrlModifier | AltModifier, "Ctrl+Alt+Z"},
        {"Ctrl + F5", VirtualKey::F1 + 4, CtrlModifier, "Ctrl+F5"}, // not Ctrl+5
        {"F10", VirtualKey::F1 + 9, 0, "F10"},                      // not 0
        {"Shift + F12", VirtualKey::F12, ShiftModifier, "Shift+F12"},
        {"Ctrl + Shift + Alt + 7", '7', CtrlModifier | ShiftModifier | AltModifier,
         "Ctrl+Alt+Shift+7"},
        {"A", 'A', 0, "A"},
        // No key: no shortcut at all.
        {"(none)", 0, 0, ""},
        {"", 0, 0, ""},
        {"Ctrl + Alt", 0, 0, ""},
        {"Ctrl", 0, 0, ""},
        {"Ctrl + F13", 0, 0, ""},
        {"Ctrl + F0", 0, 0, ""},
        {"Ctrl + F05", 0, 0, ""},
        {"Ctrl + z", 0, 0, ""},
    };
    for (const auto& c : cases) {
        const MenuShortcut s = ShortcutFromText(c.text);
        EXPECT_EQ(s.key, c.key) << c.text;
        EXPECT_EQ(s.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(s.portableText(), c.portable) << c.text;
    }
}

TEST(ShortcutText, ShutterHintNamesTheShortcut) {
    // With no shortcut only the label is left; any other text is appended in parentheses as given,
    // even one without a key.
    EXPECT_EQ(ShutterButtonHint("(none)"), "Shutter Button");
    EXPECT_EQ(ShutterButtonHint("Ctrl + Alt + Z"), "Shutter Button (Ctrl + Alt + Z)");
    EXPECT_EQ(ShutterButtonHint("Ctrl + Alt"), "Shutter Button (Ctrl + Alt)");
}

TEST(ShortcutText, EveryBuiltTextComesBackAsTheSameShortcut) {
    // Looping masks 0 to 7 covers every combination only because the three flags sit in the low
    // three bits. Keys are limited to those IsShortcutKey accepts, since any other key produces no
    // key word and would parse back as key 0.
    for (std::uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
        for (int key = 0; key < 256; ++key) {
            if (!IsShortcutKey(key))
                continue;
            const MenuShortcut s = ShortcutFromText(ShortcutText(modifiers, key));
            EXPECT_EQ(s.key, key);
            EXPECT_EQ(s.modifiers, modifiers) << ShortcutText(modifiers, key);
        }
    }
}

} // namespace
