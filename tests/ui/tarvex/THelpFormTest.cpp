// The help window offscreen: its parts at their places, its place when shown, and a topic whose
// player is missing, which is not reported. Starting and switching the real player: the system
// test tarvex_help.sh.

#include "tarvex/THelpForm.h"
#include "tarvex/TarvexApplication.h"

#include "widgets/ClickLabel.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace tvx;

// The form takes a directory path ending in a slash; "/nonexistent/" holds no players, so building
// and showing the window needs nothing on disk.
class THelpFormTest : public QObject {
    Q_OBJECT
private slots:
    void partsAtTheirPlaces() {
        THelpForm form(nullptr, "/nonexistent/");
        QCOMPARE(form.windowTitle(), QStringLiteral("Tarvex Help"));
        QCOMPARE(form.size(), QSize(353, 321));
        // Each HelpTopics entry names a ClickLabel child, and the same entry gives its caption and
        // geometry, with the shared height HelpTopicHeight; every topic must look like a link:
        // underlined, blue text, pointing-hand cursor.
        for (const HelpTopic& topic : HelpTopics) {
            const auto* label = form.findChild<ClickLabel*>(QString::fromLatin1(topic.name));
            QVERIFY2(label, topic.name);
            QCOMPARE(label->text(), QString::fromLatin1(topic.caption));
            QCOMPARE(label->geometry(), QRect(topic.left, topic.top, topic.width, HelpTopicHeight));
            QVERIFY(label->font().underline());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        }
        // These three labels are not topics but are clickable too, so only their cursor is
        // checked.
        for (const char* name : {"Copyright", "Comments", "Xolt"}) {
            const auto* label = form.findChild<ClickLabel*>(QString::fromLatin1(name));
            QVERIFY2(label, name);
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        }
        QVERIFY(form.findChild<ClickLabel*>(QStringLiteral("Comments"))
                    ->text()
                    .contains(QStringLiteral("@xolt.example")));
    }

    void shownAtTheLeftMiddle() {
        THelpForm form(nullptr, "/nonexistent/");
        // The move before show is overridden: the frame lands at x 100 and is centred vertically,
        // e.g. a 350-high frame on an 800-high screen sits at y (800 - 350) / 2 = 225.
        form.move(500, 3);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int screenHeight = form.screen()->geometry().height();
        QCOMPARE(form.frameGeometry().topLeft(),
                 QPoint(100, (screenHeight - form.frameGeometry().height()) / 2));
    }

    void missingPlayerIsNotReported() {
        QTemporaryDir directory;
        // An empty temporary directory holds no player, so every topic click finds nothing to
        // start; no player exists afterwards and the window stays open with nothing reported.
        THelpForm form(nullptr, directory.path().toStdString() + "/");
        form.show();
        for (const HelpTopic& topic : HelpTopics)
            form.Label1Click(topic);
        QVERIFY(!form.player());
        QVERIFY(form.isVisible());
    }
};

int main(int argc, char** argv) {
    // The program's own application object is built before the test, so the form runs under it.
    TarvexApplication app(argc, argv);
    THelpFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "THelpFormTest.moc"
