/*
 * Drives GlobalShortcutKey with key messages one at a time, each with its press or release,
 * whether the options dialog is open and a millisecond tick, and checks which messages fire the
 * shutter. CaptureState carries the held modifiers and the tick of the last evaluated key from
 * call to call, so the order and timing of messages decide each outcome. The cases cover exact
 * matching of the shortcut text, one fire per press, the one-second pause, key repeat, slow
 * releases, the tick count wrapping and the effect of an open options dialog.
 */
#include "capture/GlobalShortcut.h"

#include "capture/CaptureState.h"
#include "core/text/ShortcutText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvx;

namespace {

constexpr int Ctrl = VirtualKey::Control;
constexpr int Alt = VirtualKey::Alt;
constexpr int Shift = VirtualKey::Shift;
// F5 relies on F1..F12 being consecutive codes.
constexpr int F5 = VirtualKey::F1 + 4;

struct Message {
    int key;
    bool down;
    std::uint32_t tick;
    // Only messages expected to fire set this; every other one must return false.
    bool fires = false;
};

// Ctrl+Alt+Z pressed at `tick` as a keyboard sends it: the modifiers first, released last.
std::vector<Message> ctrlAltZ(std::uint32_t tick, bool fires) {
    // Only the Z press can fire; the releases follow within 80 ms of the first press.
    return {{Ctrl, true, tick},      {Alt, true, tick + 5},   {'Z', true, tick + 10, fires},
            {'Z', false, tick + 60}, {Alt, false, tick + 70}, {Ctrl, false, tick + 80}};
}

std::vector<Message> join(std::initializer_list<std::vector<Message>> parts) {
    std::vector<Message> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(GlobalShortcut, FiresOncePerPressAndPausesASecondAfterEveryEvaluatedKey) {
    struct Case {
        const char* name;
        const char* shortcut;
        std::vector<Message> messages;
    };
    const std::uint32_t start = 50'000;
    // Timing: a second Ctrl+Alt+Z at start + 400 has its Z 400 ms after the first, inside the
    // pause, while at start + 1010 it is 1010 ms after, past it; in the wrap row the Z at 14 is 30
    // ms after the A at 0xFFFFFFF0 once the count rolls over.
    const Case cases[] = {
        {"the default shortcut", "Ctrl + Alt + Z", ctrlAltZ(start, true)},
        {"twice within a second fires once", "Ctrl + Alt + Z",
         join({ctrlAltZ(start, true), ctrlAltZ(start + 400, false)})},
        {"again after the second has passed", "Ctrl + Alt + Z",
         join({ctrlAltZ(start, true), ctrlAltZ(start + 1010, true)})},
        {"a letter first, the shortcut within its second", "Ctrl + Alt + Z",
         join({{{'A', true, start}, {'A', false, start + 50}}, ctrlAltZ(start + 300, false)})},
        {"Alt pressed before Ctrl builds the same text",
         "Ctrl + Alt + Z",
         {{Alt, true, start}, {Ctrl, true, start + 5}, {'Z', true, start + 10, true}}},
        {"a stored Ctrl + Z does not fire on Ctrl+Alt+Z", "Ctrl + Z", ctrlAltZ(start, false)},
        {"Ctrl + Z fires once Alt is let go",
         "Ctrl + Z",
         {{Ctrl, true, start},
          {Alt, true, start},
          {Alt, false, start + 5},
          {'Z', true, start + 10, true}}},
        {"case counts", "ctrl + alt + z", ctrlAltZ(start, false)},
        {"(none) never fires", "(none)", ctrlAltZ(start, false)},
        {"a function key with Shift",
         "Shift + F5",
         {{Shift, true, start}, {F5, true, start + 10, true}, {F5, false, start + 20}}},
        {"a digit alone", "7", {{'7', true, start, true}, {'7', false, start + 30}}},
        // The keyboard's repeat: the first repeat a second after the press fires again.
        {"held down",
         "7",
         {{'7', true, start, true},
          {'7', true, start + 500},
          {'7', true, start + 999},
          {'7', true, start + 1000, true}}},
        // A release a second or more after the press is evaluated too.
        {"a slow release", "7", {{'7', true, start, true}, {'7', false, start + 1500, true}}},
        // Keys beyond digits, letters and F1..F12 neither fire nor start the pause.
        {"space does not pause", "Ctrl + Alt + Z",
         join({{{' ', true, start}, {' ', false, start + 20}}, ctrlAltZ(start + 40, true)})},
        // The tick count wraps after 49.7 days: the time between is still 20 ms.
        {"across the tick count's wrap", "Ctrl + Alt + Z",
         join({{{'A', true, 0xFFFF'FFF0u}}, ctrlAltZ(4, false)})},
    };
    for (const Case& c : cases) {
        CaptureState state;
        state.Settings.ShutterShortcutKey = c.shortcut;
        // Messages go through in order on one state, so each sees the modifiers and tick left by
        // the ones before.
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            const Message& m = c.messages[i];
            // The fourth argument false means the options dialog is closed.
            EXPECT_EQ(GlobalShortcutKey(state, m.key, m.down, false, m.tick), m.fires)
                << c.name << ", message " << i;
        }
    }
}

TEST(GlobalShortcut, KeepsTheModifiersButFiresNothingWhileTheOptionsDialogIsOpen) {
    CaptureState state;
    state.Settings.ShutterShortcutKey = "Ctrl + Alt + Z";
    const std::uint32_t start = 10'000;
    // With the dialog open the modifier presses are still recorded.
    EXPECT_FALSE(GlobalShortcutKey(state, Ctrl, true, true, start));
    EXPECT_FALSE(GlobalShortcutKey(state, Alt, true, true, start));
    EXPECT_FALSE(GlobalShortcutKey(state, 'Z', true, true, start));
    EXPECT_EQ(state.ModifierState, CtrlModifier | AltModifier);
    // The dialog's keys start no pause: closed, the shortcut works at once.
    EXPECT_EQ(state.LastKeyTick, 0u);
    // Once the dialog is closed, Z fires with the Ctrl and Alt recorded while it was open, and its
    // tick starts the pause.
    EXPECT_TRUE(GlobalShortcutKey(state, 'Z', true, false, start + 10));
    EXPECT_EQ(state.LastKeyTick, start + 10);
    // Releases clear the modifiers whether the dialog is open or not.
    EXPECT_FALSE(GlobalShortcutKey(state, Alt, false, true, start + 20));
    EXPECT_FALSE(GlobalShortcutKey(state, Ctrl, false, false, start + 30));
    EXPECT_EQ(state.ModifierState, 0);
}

} // namespace
