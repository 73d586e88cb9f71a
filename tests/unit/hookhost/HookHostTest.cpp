// The real hook host on a private X display, driven by synthetic input (XTEST, through xdotool),
// and heard through the real client TXoltWatch.

#include "support/PrivateDisplay.h"

#include "platform/services/input/TXoltWatch.h"
#include "platform/services/input/XoltWatchProtocol.h"
#include "platform/services/messenger/Messenger.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using namespace tvx;
using namespace std::chrono_literals;

namespace {

const std::string HostProgram = TVX_HOOKHOST;

struct KeyEvent {
    int key;
    TXoltKeyInfo info;
};
struct MouseEvent {
    bool down;
    InputMouseButton mouse;
};

class HeardInput : public InputEvents {
public:
    void OnKeyNative(int KeyCode, const TXoltKeyInfo& Info) override {
        keys.push_back({KeyCode, Info});
    }
    void OnMouseDown(const InputMouseButton& mouse) override { buttons.push_back({true, mouse}); }
    void OnMouseUp(const InputMouseButton& mouse) override { buttons.push_back({false, mouse}); }

    std::vector<KeyEvent> keys;
    std::vector<MouseEvent> buttons;
};

// Counts every message that reaches a window.
class MessageCounter : public MessageReceiver {
public:
    std::uint32_t messageReceived(WindowHandle, const WindowMessage&) override {
        ++count;
        return 0;
    }
    std::uint32_t copyDataReceived(WindowHandle, WindowHandle, const std::string&) override {
        return 0;
    }
    int count = 0;
};

// Delivers the messages of the messengers until `done` holds, for at most 10 s.
void pumpUntil(std::initializer_list<Messenger*> messengers, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        for (Messenger* messenger : messengers)
            messenger->processEvents(10ms);
}

void pumpFor(std::initializer_list<Messenger*> messengers, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    pumpUntil(messengers, [&] { return std::chrono::steady_clock::now() >= deadline; });
}

pid_t spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

// The exit status of the process when it ends within 10 s; -1 when it does not.
int waitEnded(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(10ms);
    }
    return -1;
}

void xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    ASSERT_EQ(waitEnded(spawn(arguments)), 0) << arguments[1];
}

WindowHandle findHost(Messenger& messenger) {
    for (int i = 0; i < 1000; ++i) {
        if (const WindowHandle host =
                messenger.find(xoltwatch::HandlerClassName, xoltwatch::HandlerTitle))
            return host;
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

TEST(HookHost, StartedByTheWatchForwardsTheKeysAndButtonsTheClientActsOn) {
    PrivateDisplay display;
    const std::unique_ptr<Messenger> messenger = Messenger::open();
    TXoltWatch watch(*messenger, {HostProgram}, 5000ms);
    HeardInput heard;
    ASSERT_NO_THROW(watch.start(heard));
    EXPECT_NE(watch.handler(), 0u);

    // Space and Return are not forwarded: only the modifiers and Z arrive.
    xdotool({"key", "space", "ctrl+alt+z", "Return"});
    const auto zReleased = [&] {
        for (const KeyEvent& k : heard.keys)
            if (k.key == 'Z' && !k.info.KeyDown) return true;
        return false;
    };
    pumpUntil({messenger.get()}, zReleased);
    pumpFor({messenger.get()}, 200ms);
    ASSERT_GE(heard.keys.size(), 6u);
    struct Expected {
        int key;
        bool altDown;
        int scanCode;
        const char* name;
    };
    // The presses in order; the releases follow in xdotool's order (which lets the modifiers go
    // first, and some of them twice, as it clears every key code that carries them).
    const Expected presses[] = {
        {17, false, 0x1D, "Ctrl"}, {18, true, 0x38, "Alt"}, {'Z', true, 0x2C, "Z"}};
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        const KeyEvent& got = heard.keys[i];
        EXPECT_EQ(got.key, presses[i].key) << i;
        EXPECT_TRUE(got.info.KeyDown) << i;
        EXPECT_EQ(got.info.AltDown, presses[i].altDown) << i;
        EXPECT_FALSE(got.info.WasDown) << i;
        EXPECT_EQ(got.info.ScanCode, presses[i].scanCode) << i;
        EXPECT_EQ(got.info.RepeatCount, 1) << i;
        EXPECT_EQ(got.info.KeyName, presses[i].name) << i;
    }
    for (std::size_t i = std::size(presses); i < heard.keys.size(); ++i) {
        const KeyEvent& got = heard.keys[i];
        EXPECT_TRUE(got.key == 17 || got.key == 18 || got.key == 'Z') << got.key;
        EXPECT_FALSE(got.info.KeyDown) << i;
        EXPECT_TRUE(got.info.WasDown) << i;
    }
    EXPECT_TRUE(zReleased());

    // Left held and let go, a right click, a wheel step (no button).
    xdotool({"mousemove", "100", "120", "mousedown", "1"});
    pumpUntil({messenger.get()}, [&] { return !heard.buttons.empty(); });
    ASSERT_EQ(heard.buttons.size(), 1u);
    EXPECT_TRUE(heard.buttons[0].down);
    EXPECT_EQ(heard.buttons[0].mouse.button, InputButton::Left);
    EXPECT_EQ(heard.buttons[0].mouse.position, (Point{100, 120}));
    xdotool({"mousemove", "300", "20", "mouseup", "1", "click", "4", "click", "3"});
    pumpUntil({messenger.get()}, [&] { return heard.buttons.size() >= 4; });
    pumpFor({messenger.get()}, 200ms);
    ASSERT_EQ(heard.buttons.size(), 4u);
    EXPECT_FALSE(heard.buttons[1].down);
    EXPECT_EQ(heard.buttons[1].mouse.button, InputButton::Left);
    EXPECT_EQ(heard.buttons[1].mouse.position, (Point{300, 20}));
    EXPECT_TRUE(heard.buttons[2].down);
    EXPECT_EQ(heard.buttons[2].mouse.button, InputButton::Right);
    EXPECT_FALSE(heard.buttons[3].down);
    EXPECT_EQ(heard.buttons[3].mouse.button, InputButton::Right);
}

TEST(HookHost, OneRunsPerDisplayAndEndsWithItsDisplay) {
    auto display = std::make_unique<PrivateDisplay>();
    const pid_t first = spawn({HostProgram});
    {
        const std::unique_ptr<Messenger> messenger = Messenger::open();
        ASSERT_NE(findHost(*messenger), 0u);
        // A second host sees the first and ends at once, leaving it running.
        EXPECT_EQ(waitEnded(spawn({HostProgram})), 0);
        EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);

        // Two clients; the first leaves, and hears nothing more while its window lives on.
        const std::unique_ptr<Messenger> otherMessenger = Messenger::open();
        HeardInput leaving, staying;
        auto leavingWatch =
            std::make_unique<TXoltWatch>(*messenger, std::vector{HostProgram}, 5000ms);
        TXoltWatch stayingWatch(*otherMessenger, {HostProgram}, 5000ms);
        leavingWatch->start(leaving);
        stayingWatch.start(staying);
        xdotool({"key", "a"});
        pumpUntil({messenger.get(), otherMessenger.get()},
                  [&] { return leaving.keys.size() >= 2 && staying.keys.size() >= 2; });
        EXPECT_EQ(leaving.keys.size(), 2u);
        EXPECT_EQ(staying.keys.size(), 2u);
        leavingWatch.reset();
        MessageCounter afterLeaving;
        const auto subscription = messenger->receive(messenger->window(), afterLeaving);
        xdotool({"key", "b"});
        pumpUntil({messenger.get(), otherMessenger.get()},
                  [&] { return staying.keys.size() >= 4; });
        pumpFor({messenger.get(), otherMessenger.get()}, 200ms);
        EXPECT_EQ(staying.keys.size(), 4u);
        EXPECT_EQ(afterLeaving.count, 0);
        // The host found again by a later client is the same one.
        EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
    }
    display.reset();
    EXPECT_EQ(waitEnded(first), 0);
}

TEST(HookHost, AWatchWithoutAHostProgramGivesUpAtOnce) {
    PrivateDisplay display;
    const std::unique_ptr<Messenger> messenger = Messenger::open();
    // With nothing started there is nothing to wait for: not the minute of the limit.
    const auto before = std::chrono::steady_clock::now();
    TXoltWatch watch(*messenger, {"/nonexistent/xolthokapp"}, 60s);
    HeardInput heard;
    EXPECT_THROW(watch.start(heard), Error);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    EXPECT_EQ(watch.handler(), 0u);
}

} // namespace
