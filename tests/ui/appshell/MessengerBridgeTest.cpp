// The messenger's messages in a Qt event loop: one that arrives while the program waits for the
// answer to its own send is delivered afterwards, though nothing more comes to wake the loop.

#include "support/PrivateDisplay.h"

#include "appshell/MessengerBridge.h"
#include "platform/services/messenger/Messenger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

using namespace tvx;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t Question = WindowMessage::User + 10;
constexpr std::uint32_t Notice = WindowMessage::User + 11;

// Another program: asked a question, it first posts a notice to the asker, then answers.
class Replier : public MessageReceiver {
public:
    explicit Replier(WindowHandle asker) : m_messenger(Messenger::open()), m_asker(asker) {
        m_subscription = m_messenger->receive(m_messenger->window(), *this);
        m_thread = std::thread([this] {
            while (!m_stop)
                m_messenger->processEvents(20ms);
        });
    }
    ~Replier() override {
        m_stop = true;
        m_thread.join();
    }
    WindowHandle window() const { return m_window; }

    std::uint32_t messageReceived(WindowHandle, const WindowMessage& message) override {
        if (message.id == Question) m_messenger->post(m_asker, {Notice, 7, 0});
        return 42;
    }
    std::uint32_t copyDataReceived(WindowHandle, WindowHandle, const std::string&) override {
        return 0;
    }

private:
    std::unique_ptr<Messenger> m_messenger;
    WindowHandle m_window = m_messenger->window();
    WindowHandle m_asker;
    std::unique_ptr<Messenger::Subscription> m_subscription;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class Listener : public MessageReceiver {
public:
    std::uint32_t messageReceived(WindowHandle, const WindowMessage& message) override {
        if (message.id == Notice) {
            ++notices;
            if (onNotice) onNotice();
        }
        return 0;
    }
    std::uint32_t copyDataReceived(WindowHandle, WindowHandle, const std::string&) override {
        return 0;
    }
    int notices = 0;
    std::function<void()> onNotice;
};

} // namespace

class MessengerBridgeTest : public QObject {
    Q_OBJECT
private slots:
    void deliversWhatCameDuringASend() {
        PrivateDisplay display;
        const std::unique_ptr<Messenger> messenger = Messenger::open();
        const MessengerBridge bridge(*messenger);
        Listener listener;
        const auto subscription = messenger->receive(messenger->window(), listener);
        Replier replier(messenger->window());
        const auto answer = messenger->send(replier.window(), {Question, 0, 0}, 5000ms);
        QCOMPARE(answer, std::optional<std::uint32_t>(42));
        QCOMPARE(listener.notices, 0);
        // The program's event loop runs, as after any handler; nothing else arrives to wake it.
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        listener.onNotice = [&loop] { loop.quit(); };
        loop.exec();
        QCOMPARE(listener.notices, 1);
    }
};

QTEST_MAIN(MessengerBridgeTest)
#include "MessengerBridgeTest.moc"
