/*
 * Tests Messenger, which sends, posts and copies text to other programs' windows through a private
 * display. RemoteProgram plays the other program: it has its own Messenger, receives at its own
 * window, and answers from a thread that can be paused. The tests check that a sent message
 * returns the receiver's answer, that a post arrives without waiting, and that copy data carries
 * its text and sender. They also check that a silent receiver times out without its late answers
 * being taken for later ones, that a closed program's window is found gone at once, and that calls
 * without a display fail.
 */
#include "support/PrivateDisplay.h"

#include "platform/services/messenger/Messenger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace tvx;
using namespace std::chrono_literals;

namespace {

// A program at the other end: its own connection, its hidden window as its address, and a loop
// that delivers what reaches it, until it is told to stop or to play dead.
class RemoteProgram : public MessageReceiver {
public:
    // Subscribes with itself as receiver, then starts a loop. While answering, the loop processes
    // events in 20 ms slices; otherwise it sleeps 5 ms at a time. m_asleep reports which of the
    // two it last chose.
    RemoteProgram() : m_messenger(Messenger::open()) {
        m_subscription = m_messenger->receive(m_messenger->window(), *this);
        m_thread = std::thread([this] {
            while (!m_stop) {
                m_asleep = !m_answering;
                if (m_answering)
                    m_messenger->processEvents(20ms);
                else
                    std::this_thread::sleep_for(5ms);
            }
        });
    }
    ~RemoteProgram() override {
        // Stops and joins the thread before the members go, so the loop never touches a destroyed
        // messenger.
        m_stop = true;
        m_thread.join();
    }

    WindowHandle window() const { return m_window; }
    // Returns once the program has stopped (or started) answering.
    void setAnswering(bool on) {
        m_answering = on;
        while (m_asleep == on)
            std::this_thread::sleep_for(1ms);
    }

    std::uint32_t messageReceived(WindowHandle to, const WindowMessage& message) override {
        std::lock_guard lock(m_mutex);
        EXPECT_EQ(to, m_window);
        m_messages.push_back(message);
        // The answer is the sum of the two values, so {User, 77, 3} answers 80.
        return message.first + message.second;
    }
    std::uint32_t copyDataReceived(WindowHandle to, WindowHandle sender,
                                   const std::string& text) override {
        std::lock_guard lock(m_mutex);
        EXPECT_EQ(to, m_window);
        m_texts.push_back(text);
        m_senders.push_back(sender);
        // Text answers 1 and empty text answers 0, so the sender can tell the two apart.
        return text.empty() ? 0 : 1;
    }

    std::vector<WindowMessage> messages() {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    std::vector<std::string> texts() {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }
    std::vector<WindowHandle> senders() {
        std::lock_guard lock(m_mutex);
        return m_senders;
    }

private:
    std::unique_ptr<Messenger> m_messenger;
    // Set from m_messenger, which is declared above it and so is set first.
    WindowHandle m_window = m_messenger->window();
    std::unique_ptr<Messenger::Subscription> m_subscription;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answering{true};
    std::atomic<bool> m_asleep{false};
    std::mutex m_mutex;
    std::vector<WindowMessage> m_messages;
    std::vector<std::string> m_texts;
    std::vector<WindowHandle> m_senders;
    // Declared last and started in the constructor body, after every other member exists.
    std::thread m_thread;
};

class MessengerTest : public ::testing::Test {
protected:
    PrivateDisplay display;
    // Opened after the display field, so it connects to the private display.
    std::unique_ptr<Messenger> messenger = Messenger::open();
};

TEST_F(MessengerTest, SentMessageWaitsForTheReceiversAnswer) {
    RemoteProgram remote;
    const WindowMessage message{WindowMessage::User, 77, 3};
    EXPECT_EQ(messenger->send(remote.window(), message, 5s), 80u);
    // Several in a row each get their own answer.
    EXPECT_EQ(messenger->send(remote.window(), {WindowMessage::User, 1, 2}, 5s), 3u);
    EXPECT_EQ(remote.messages(),
              (std::vector<WindowMessage>{message, {WindowMessage::User, 1, 2}}));
}

TEST_F(MessengerTest, PostedMessageArrivesWithoutWaiting) {
    RemoteProgram remote;
    messenger->post(remote.window(), {WindowMessage::Close, 5, 6});
    // Polls every 10 ms, for up to 5 s, until the post arrives.
    for (int i = 0; i < 500 && remote.messages().empty(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(remote.messages(), (std::vector<WindowMessage>{{WindowMessage::Close, 5, 6}}));
}

TEST_F(MessengerTest, CopyDataCarriesTheTextAndTheSendersWindow) {
    RemoteProgram remote;
    const std::string path = "/home/user/Tarvex/cap2.mtv";
    EXPECT_EQ(messenger->sendCopyData(remote.window(), 4242, path, 5s), 1u);
    EXPECT_EQ(messenger->sendCopyData(remote.window(), 4242, "", 5s), 0u);
    EXPECT_EQ(remote.texts(), (std::vector<std::string>{path, ""}));
    EXPECT_EQ(remote.senders(), (std::vector<WindowHandle>{4242, 4242}));
}

TEST_F(MessengerTest, ReceiverThatDoesNotAnswerTimesOutAndItsLateAnswerIsDropped) {
    RemoteProgram remote;
    remote.setAnswering(false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(messenger->send(remote.window(), {WindowMessage::User, 1, 1}, 200ms), std::nullopt);
    EXPECT_EQ(messenger->sendCopyData(remote.window(), 1, "x", 200ms), std::nullopt);
    // Two waits of 200 ms each, so at least 400 ms must have passed.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
    // The receiver wakes up and answers both: those answers must not pass for the next one's.
    remote.setAnswering(true);
    // 40 + 2 = 42 differs from the late answers, 2 for {1, 1} and 1 for "x", so taking a stale
    // answer would fail here.
    EXPECT_EQ(messenger->send(remote.window(), {WindowMessage::User, 40, 2}, 5s), 42u);
}

TEST_F(MessengerTest, WindowOfAProgramThatEndedIsDetected) {
    WindowHandle gone = 0;
    {
        RemoteProgram remote;
        gone = remote.window();
        EXPECT_TRUE(messenger->exists(gone));
    }
    // Once the program is destroyed its window is gone, and handle 0 is never a window.
    EXPECT_FALSE(messenger->exists(gone));
    EXPECT_FALSE(messenger->exists(0));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(messenger->send(gone, {WindowMessage::User, 1, 1}, 10s), std::nullopt);
    EXPECT_EQ(messenger->sendCopyData(gone, 1, "x", 10s), std::nullopt);
    // Known at once, without waiting out the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // Posting to a missing window has no answer to check; the call must just return.
    messenger->post(gone, {WindowMessage::User, 1, 1});
}

TEST(MessengerWithoutDisplay, EveryCallSaysWhy) {
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old ? old : "";
    unsetenv("DISPLAY");
    // The messenger is opened with DISPLAY unset, and the old value is put back at once. Open
    // still succeeds, but send throws and dispatch of nullptr returns false.
    auto messenger = Messenger::open();
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_THROW(messenger->send(1, {}, 1s), std::exception);
    EXPECT_FALSE(messenger->dispatch(nullptr));
}

} // namespace
