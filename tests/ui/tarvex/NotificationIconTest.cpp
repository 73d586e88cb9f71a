// The notification icon's events: a single click only after the double-click time, a double
// click never as a click; and its icon cycle.

#include "tarvex/NotificationIcon.h"

#include <QApplication>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using tvx::NotificationIcon;

// Each slot builds its own NotificationIcon and drives it by emitting the wrapped
// QSystemTrayIcon's activated signal directly, so no real notification area or mouse is needed;
// QSignalSpy records what the wrapper emits in return.
class NotificationIconTest : public QObject {
    Q_OBJECT
private slots:
    void singleClickWaitsForTheDoubleClickTime() {
        NotificationIcon icon;
        QSignalSpy clicks(&icon, &NotificationIcon::click);
        QSignalSpy downs(&icon, &NotificationIcon::mouseDown);
        // A Trigger activation gives an immediate left-button mouseDown, while the click itself is
        // held back until the double-click time has passed.
        emit icon.systemIcon()->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 0); // not yet
        // The wait allows the double-click interval plus two seconds of margin for the delayed
        // click to arrive.
        QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, QApplication::doubleClickInterval() + 2000);
    }

    void doubleClickIsNoClick() {
        NotificationIcon icon;
        QSignalSpy clicks(&icon, &NotificationIcon::click);
        QSignalSpy doubles(&icon, &NotificationIcon::dblClick);
        emit icon.systemIcon()->activated(QSystemTrayIcon::Trigger);
        // A DoubleClick right after the Trigger cancels the pending click; waiting 200 ms past the
        // interval shows it never fires.
        emit icon.systemIcon()->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(doubles.count(), 1);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QCOMPARE(clicks.count(), 0);
    }

    void rightButtonIsAMouseDownOnly() {
        NotificationIcon icon;
        QSignalSpy clicks(&icon, &NotificationIcon::click);
        QSignalSpy downs(&icon, &NotificationIcon::mouseDown);
        // Context maps to a right-button mouseDown and starts no delayed click.
        emit icon.systemIcon()->activated(QSystemTrayIcon::Context);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs[0][0].value<Qt::MouseButton>(), Qt::RightButton);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QCOMPARE(clicks.count(), 0);
    }

    void cycleOffersTheNextIndexThenAdvances() {
        NotificationIcon icon;
        QPixmap pixel(1, 1);
        icon.SetIcons({QIcon(pixel), QIcon(pixel), QIcon(pixel)});
        QList<int> offered;
        connect(&icon, &NotificationIcon::cycle, this, [&](int next) {
            offered << next;
            if (next == 2) icon.SetIconIndex(2); // as the camera window does in photo mode
        });
        // With three icons the trace is: from 0, step one offers 1 and moves to 1; step two offers
        // 2, the handler sets 2 and the step wraps to 0; steps three and four repeat this, so four
        // steps leave index 0.
        for (int i = 0; i < 4; ++i) icon.cycleStep();
        QCOMPARE(offered, (QList<int>{1, 2, 1, 2}));
        QCOMPARE(icon.IconIndex(), 0);
        icon.SetCycleInterval(500);
        icon.SetCycleIcons(true);
        QVERIFY(icon.CycleIcons());
        QCOMPARE(icon.CycleInterval(), 500);
    }

    void hintKeepsItsTextAndShowsLines() {
        NotificationIcon icon;
        // The hint keeps its CR LF pairs as given, while the system tooltip gets bare newlines.
        icon.SetHint(QStringLiteral("Recording...\r\n00:00:01\r\n10 frames"));
        QCOMPARE(icon.Hint(), QStringLiteral("Recording...\r\n00:00:01\r\n10 frames"));
        QCOMPARE(icon.systemIcon()->toolTip(), QStringLiteral("Recording...\n00:00:01\n10 frames"));
        // A 200-character hint is cut to 127 characters in the tooltip.
        icon.SetHint(QString(200, QLatin1Char('x')));
        QCOMPARE(icon.systemIcon()->toolTip().size(), 127);
    }
};

QTEST_MAIN(NotificationIconTest)
#include "NotificationIconTest.moc"
