#include "hookhost/KeyTracker.h"

#include "platform/services/input/InputEvents.h"
#include "platform/services/input/XoltWatchProtocol.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tvx;

namespace {

TEST(KeyMap, GivesVirtualKeysOnlyToTheKeysTheClientsActOn) {
    struct Case {
        std::uint32_t unshifted;
        std::uint32_t shifted;
        int virtualKey;
    };
    const Case cases[] = {
        {0xFFE1, 0, 16},      // Shift_L
        {0xFFE2, 0, 16},      // Shift_R
        {0xFFE3, 0, 17},      // Control_L
        {0xFFE4, 0, 17},      // Control_R
        {0xFFE9, 0xFFE7, 18}, // Alt_L with Meta_L shifted
        {0xFFE7, 0, 18},      // Meta_L alone
        {'z', 'Z', 'Z'},
        {'a', 'A', 'A'},
        {'Q', 0, 'Q'},
        {'1', '!', '1'},
        {'&', '1', '1'}, // a layout with the digit on the shifted level
        {'0', ')', '0'},
        {0xFFBE, 0, 112},    // F1
        {0xFFC9, 0, 123},    // F12
        {0xFFCA, 0, 0},      // F13
        {0xFFB1, 0xFFB1, 0}, // KP_1 is not the digit key
        {' ', ' ', 0},
        {0xFF0D, 0, 0}, // Return
        {0xFE03, 0, 0}, // AltGr (ISO_Level3_Shift) is no Alt
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOfKeysyms(c.unshifted, c.shifted), c.virtualKey)
            << std::hex << c.unshifted;
}

// A small keyboard as an evdev server maps it: two keysyms per key code from 8 on.
KeyMap evdevKeys() {
    std::vector<std::uint32_t> keysyms(2 * 248, 0);
    const auto put = [&](int keycode, std::uint32_t unshifted, std::uint32_t shifted) {
        keysyms[std::size_t(keycode - 8) * 2] = unshifted;
        keysyms[std::size_t(keycode - 8) * 2 + 1] = shifted;
    };
    put(10, '1', '!');
    put(37, 0xFFE3, 0); // Control_L
    put(50, 0xFFE1, 0); // Shift_L
    put(52, 'z', 'Z');
    put(62, 0xFFE2, 0); // Shift_R
    put(64, 0xFFE9, 0); // Alt_L
    put(65, ' ', ' ');
    put(71, 0xFFC2, 0);  // F5
    put(105, 0xFFE4, 0); // Control_R
    put(108, 0xFFEA, 0); // Alt_R
    return KeyMap(8, 2, keysyms);
}

TEST(KeyTracker, SendsTheKeystrokeFlagsOfTheSystemsKeyMessages) {
    struct Step {
        std::uint8_t keycode;
        bool pressed;
        bool sent;
        std::uint32_t key = 0;
        std::uint32_t scanCode = 0;
        bool extended = false, altDown = false, wasDown = false;
        const char* name = "";
    };
    // Right Ctrl, left Alt, Z, Z held (the keyboard's repeat), its release, Alt up, a space (not
    // sent), Shift on the right, F5, Alt on the right.
    const Step steps[] = {
        {105, true, true, 17, 0x1D, true, false, false, "Right Ctrl"},
        {64, true, true, 18, 0x38, false, true, false, "Alt"},
        {52, true, true, 'Z', 0x2C, false, true, false, "Z"},
        {52, true, true, 'Z', 0x2C, false, true, true, "Z"},
        {52, false, true, 'Z', 0x2C, false, true, true, "Z"},
        {64, false, true, 18, 0x38, false, false, true, "Alt"},
        {65, true, false},
        {65, false, false},
        {62, true, true, 16, 0x36, false, false, false, "Right Shift"},
        {71, true, true, 112 + 4, 0x3F, false, false, false, "F5"},
        {108, true, true, 18, 0x38, true, true, false, "Right Alt"},
        {10, true, true, '1', 0x02, false, true, false, "1"},
        {105, false, true, 17, 0x1D, true, true, true, "Right Ctrl"},
    };
    KeyTracker tracker;
    tracker.setKeyMap(evdevKeys());
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        const auto message = tracker.key(s.keycode, s.pressed);
        ASSERT_EQ(message.has_value(), s.sent) << "step " << i;
        if (!message) continue;
        EXPECT_EQ(message->id, xoltwatch::KeyNative) << "step " << i;
        EXPECT_EQ(message->first, s.key) << "step " << i;
        // What the client reads from the flags.
        const TXoltKeyInfo info = KeyInfoFromFlags(int(message->first), message->second);
        EXPECT_EQ(info.RepeatCount, 1) << "step " << i;
        EXPECT_EQ(info.ScanCode, std::int32_t(s.scanCode)) << "step " << i;
        EXPECT_EQ(info.Extended, s.extended) << "step " << i;
        EXPECT_EQ(info.AltDown, s.altDown) << "step " << i;
        EXPECT_EQ(info.WasDown, s.wasDown) << "step " << i;
        EXPECT_EQ(info.KeyDown, s.pressed) << "step " << i;
        EXPECT_EQ(info.KeyName, s.name) << "step " << i;
    }
}

TEST(KeyTracker, NamesTheButtonAndItsPositionInTheMouseMessages) {
    struct Case {
        std::uint32_t xButton;
        bool pressed;
        int x, y;
        bool sent;
        std::uint32_t id = 0;
        InputButton button = InputButton::Left;
    };
    const Case cases[] = {
        {1, true, 10, 20, true, xoltwatch::MouseDown, InputButton::Left},
        {1, false, 10, 20, true, xoltwatch::MouseUp, InputButton::Left},
        {2, true, 0, 0, true, xoltwatch::MouseDown, InputButton::Middle},
        {3, false, 1279, 799, true, xoltwatch::MouseUp, InputButton::Right},
        // A screen left of and above the primary one.
        {3, true, -1280, -5, true, xoltwatch::MouseDown, InputButton::Right},
        {4, true, 1, 1, false}, // wheel steps
        {5, false, 1, 1, false},
        {8, true, 1, 1, false},
    };
    for (const Case& c : cases) {
        const auto message = KeyTracker::button(c.xButton, c.pressed, c.x, c.y);
        ASSERT_EQ(message.has_value(), c.sent) << c.xButton;
        if (!message) continue;
        EXPECT_EQ(message->id, c.id);
        const InputMouseButton mouse = MouseButtonFromMessage(message->first, message->second);
        EXPECT_EQ(mouse.button, c.button) << c.xButton;
        EXPECT_EQ(mouse.position, (Point{c.x, c.y})) << c.xButton;
        EXPECT_FALSE(mouse.doubleClick);
    }
}

TEST(KeyTracker, ClientTakesTheMiddleButtonFirstThenTheRight) {
    using namespace xoltwatch;
    EXPECT_EQ(MouseButtonFromMessage(0, LeftButtonFlag | RightButtonFlag | MiddleButtonFlag).button,
              InputButton::Middle);
    EXPECT_EQ(MouseButtonFromMessage(0, LeftButtonFlag | RightButtonFlag).button,
              InputButton::Right);
    EXPECT_EQ(MouseButtonFromMessage(0, 0).button, InputButton::Left);
    EXPECT_TRUE(MouseButtonFromMessage(0, LeftButtonFlag | DoubleClickFlag).doubleClick);
}

} // namespace
