// The application object every windowed program shares: what an event handler lets through
// reaches the program's handler once, and an error inside the handler does not loop.

#include "appshell/ProgramApplication.h"

#include "core/Error.h"

#include <QTest>
#include <QTimer>

using namespace tvx;

class ProgramApplicationTest : public QObject {
    Q_OBJECT

    QStringList m_handled;

    // Runs `handler` as the slot of a timer, inside the event loop.
    void fromTheLoop(const std::function<void()>& handler) {
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, handler);
        timer.start(0);
        QTest::qWait(20);
    }

private slots:
    void init() {
        m_handled.clear();
        ProgramApplication::instance()->setExceptionHandler(
            [this](const std::string& message) { m_handled << QString::fromStdString(message); });
    }

    void knowsItsTitle() {
        QCOMPARE(ProgramApplication::instance()->title(), QStringLiteral("Test v1"));
    }

    void handlerGetsTheMessage() {
        fromTheLoop([] { throw Error("Stream write error"); });
        QCOMPARE(m_handled, QStringList{QStringLiteral("Stream write error")});
        // The loop goes on.
        fromTheLoop([] {});
        QCOMPARE(m_handled.size(), 1);
    }

    void anythingThrownIsAnUnknownError() {
        fromTheLoop([] { throw 5; });
        QCOMPARE(m_handled, QStringList{QStringLiteral("Unknown error")});
    }

    void anErrorInTheHandlerIsNotHandledAgain() {
        int calls = 0;
        ProgramApplication::instance()->setExceptionHandler([&](const std::string&) {
            ++calls;
            throw Error("while handling");
        });
        fromTheLoop([] { throw Error("first"); });
        QCOMPARE(calls, 1);
        // The next one is handled again.
        fromTheLoop([] { throw Error("second"); });
        QCOMPARE(calls, 2);
    }
};

int main(int argc, char** argv) {
    ProgramApplication app(argc, argv, QStringLiteral("Test v1"));
    ProgramApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgramApplicationTest.moc"
