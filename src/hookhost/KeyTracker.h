#pragma once

#include "hookhost/KeyMap.h"
#include "platform/services/messenger/WindowMessage.h"

#include <bitset>
#include <optional>

namespace tvx {

// Turns the raw key and button events of the desktop into the messages the hook host sends its
// clients. It remembers which keys are down (a second press without a release is the
// keyboard's repeat) and whether an Alt key is held, as the keystroke flags report both.
class KeyTracker {
public:
    void setKeyMap(const KeyMap& map) { m_map = map; }

    // The KeyNative message for a key press or release, or nothing for a key that is not
    // forwarded.
    std::optional<WindowMessage> key(std::uint8_t keycode, bool pressed);

    // The MouseDown or MouseUp message for X pointer button `button` (1 left, 2 middle, 3 right)
    // at a root position; nothing for the wheel and the other buttons.
    static std::optional<WindowMessage> button(std::uint32_t button, bool pressed, int x, int y);

private:
    KeyMap m_map;
    std::bitset<256> m_down;
    std::bitset<256> m_altDown;
};

} // namespace tvx
