// The application object every windowed program shares, and the edge of our handlers: what a
// slot or event handler lets through reaches the program's handler once, at the handler's own
// edge, without crossing Qt's delivery; notify stays the last guard; an error inside the program's
// handler does not loop.

#include "appshell/ProgramApplication.h"
#include "appshell/ExceptionEdge.h"

#include "core/Error.h"

#include <QTest>
#include <QTimer>

using namespace tvx;

// Sends a signal of two values.
class Sender : public QObject {
    Q_OBJECT
signals:
    void sent(int first, const QString& second);
};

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

    void failing() { throw Error("from a member"); }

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

    void guardedSlotsHandTheirErrorsOverAtTheirEdge() {
        ProgramApplication* app = ProgramApplication::instance();
        const int caught = app->errorsCaughtInNotify();
        // The last guard catches a slot without its edge.
        fromTheLoop([] { throw Error("unguarded"); });
        QCOMPARE(app->errorsCaughtInNotify(), caught + 1);
        // A guarded one never reaches it.
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, guard([] { throw Error("guarded"); }));
        timer.start(0);
        QTest::qWait(20);
        QCOMPARE(m_handled, (QStringList{"unguarded", "guarded"}));
        QCOMPARE(app->errorsCaughtInNotify(), caught + 1);
    }

    void guardedSlotsTakeTheSignalsLeadingValues() {
        Sender sender;
        QStringList got;
        connect(&sender, &Sender::sent, this, guard([&](int first) {
            got << QString::number(first);
            if (first < 0) throw Error("negative");
        }));
        connect(&sender, &Sender::sent, this,
                guard([&](int first, const QString& second) { got << second.repeated(first); }));
        connect(&sender, &Sender::sent, this, guard([&] { got << QStringLiteral("none"); }));
        emit sender.sent(2, QStringLiteral("ab"));
        QCOMPARE(got, (QStringList{"2", "abab", "none"}));
        // A throwing slot stops only itself: the others still run.
        got.clear();
        emit sender.sent(-1, QStringLiteral("x"));
        QCOMPARE(got, (QStringList{"-1", "", "none"}));
        QCOMPARE(m_handled, QStringList{QStringLiteral("negative")});
    }

    void guardedMemberFunctions() {
        Sender sender;
        connect(&sender, &Sender::sent, this, guard(this, &ProgramApplicationTest::failing));
        emit sender.sent(1, QString());
        guarded([] { throw 3; });
        QCOMPARE(m_handled, (QStringList{"from a member", "Unknown error"}));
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
