// The bitmap button: looks, shape, keys and group behaviour.

#include "widgets/TImageButton.h"

#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using tvx::TImageButton;

namespace {

// No NoneBitmap is set in most tests, and the expected masks leave out this border, so the button
// keys out the fuchsia found at the face's bottom-left pixel.
const QColor Fuchsia(255, 0, 255);

// A 10 x 10 bitmap: fuchsia border of one pixel, the given colour inside.
QImage face(QColor colour) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Fuchsia);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x) image.setPixelColor(x, y, colour);
    return image;
}

// Each look gets its own centre colour (red up, blue down, green over), so a test can read which
// look is drawn from one pixel; the size matches the 10 x 10 bitmaps.
void setUp(TImageButton& button) {
    button.resize(10, 10);
    button.SetUpBitmap(face(Qt::red));
    button.SetDownBitmap(face(Qt::blue));
    button.SetOverBitmap(face(Qt::green));
}

// (5, 5) lies inside every face's coloured interior, so the colour there names the bitmap that
// composed() drew on top.
QColor centre(const TImageButton& button) { return button.composed().pixelColor(5, 5); }

void mouse(TImageButton& button, QEvent::Type type, QPoint at) {
    // Left is the button that changes; it is held only for a press, as a real release reports no
    // buttons still down.
    QMouseEvent event(type, QPointF(at), QPointF(button.mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}

void enter(TImageButton& button) {
    // The enter event is sent straight to the button, so the look changes without moving the real
    // cursor.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &event);
}

void leave(TImageButton& button) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&button, &event);
}

} // namespace

class TImageButtonTest : public QObject {
    Q_OBJECT
private slots:
    void looksFollowThePointer() {
        TImageButton button;
        setUp(button);
        // Counting clicked signals separates a finished click from a press that ends some other
        // way.
        QSignalSpy clicks(&button, &TImageButton::clicked);
        QCOMPARE(centre(button), QColor(Qt::red));
        enter(button);
        QCOMPARE(button.look(), TImageButton::Look::Over);
        QCOMPARE(centre(button), QColor(Qt::green));
        mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
        QCOMPARE(centre(button), QColor(Qt::blue));
        mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(button.look(), TImageButton::Look::None); // a click rests the look
        // A press without a click ends over the button while the pointer is on it.
        mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
        // A right-button release ends the pending left press without a click; since the enter
        // event left the pointer on the button, the look goes back to Over.
        QMouseEvent right(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                          Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &right);
        QCOMPARE(button.look(), TImageButton::Look::Over);
        QCOMPARE(clicks.count(), 1);
        leave(button);
        QCOMPARE(centre(button), QColor(Qt::red));
        // Released outside: no click, rest look.
        mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
        // (50, 5) lies outside the 10 x 10 button, so this release misses it.
        mouse(button, QEvent::MouseButtonRelease, QPoint(50, 5));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(button.look(), TImageButton::Look::None);
    }

    void emptyLookBitmapShowsTheRestLook() {
        TImageButton button;
        button.resize(10, 10);
        button.SetUpBitmap(face(Qt::red));
        enter(button);
        QCOMPARE(centre(button), QColor(Qt::red));
    }

    void shapedToTheBitmap() {
        TImageButton button;
        setUp(button);
        // With the fuchsia border keyed out, only the 8 x 8 interior starting at (1, 1) stays in
        // the mask.
        QCOMPARE(button.mask(), QRegion(1, 1, 8, 8));
        // The shape follows the look only when the look changes.
        QImage wide(10, 10, QImage::Format_RGB32);
        wide.fill(Qt::yellow);
        // Only the bottom-left pixel is fuchsia, so this face keeps the whole 10 x 10 square less
        // that one pixel.
        wide.setPixelColor(0, 9, Fuchsia);
        button.SetOverBitmap(wide);
        QCOMPARE(button.mask(), QRegion(1, 1, 8, 8));
        enter(button);
        QCOMPARE(button.mask(), QRegion(0, 0, 10, 10).subtracted(QRegion(0, 9, 1, 1)));
    }

    void transparentColour() {
        TImageButton button;
        setUp(button);
        // Automatic: the bottom-left pixel of NoneBitmap when there is one (black here), so the
        // up face's fuchsia border now shows.
        QImage none(10, 10, QImage::Format_RGB32);
        none.fill(Qt::yellow);
        none.setPixelColor(0, 9, Qt::black);
        button.SetNoneBitmap(none);
        enter(button); // a new look computes the shape again
        // Black is now the key; neither the green over face nor its fuchsia border contains black,
        // so all 100 pixels stay in the mask.
        QCOMPARE(button.mask(), QRegion(0, 0, 10, 10));
        // A fixed colour wins over the bitmaps.
        button.SetTransparentColor(Qt::red);
        // Setting a colour switches the mode to tmFixed by itself, with no separate mode call.
        QCOMPARE(button.TransparentMode(), tvx::TTransparentMode::tmFixed);
        leave(button);
        // Leaving brings back the up face; red keys out its 8 x 8 interior and leaves only the
        // one-pixel fuchsia ring.
        QCOMPARE(button.mask(), QRegion(0, 0, 10, 10).subtracted(QRegion(1, 1, 8, 8)));
        button.SetTransparentMode(tvx::TTransparentMode::tmAuto);
        enter(button);
        // Back in tmAuto the key is the NoneBitmap's black again, so the over face is fully
        // opaque.
        QCOMPARE(button.mask(), QRegion(0, 0, 10, 10));
    }

    void disabledBitmap() {
        TImageButton button;
        setUp(button);
        // The enabled composition is kept so the disabled one can be compared with it pixel for
        // pixel.
        const QImage enabled = button.composed();
        button.setEnabled(false);
        QCOMPARE(button.composed(), enabled); // no DisabledBitmap: same look
        QImage grey = face(Qt::gray);
        grey.setPixelColor(5, 5, Fuchsia); // keyed: the look below shows through
        button.SetDisabledBitmap(grey);
        // (4, 4) is grey from the disabled face, while at (5, 5) its fuchsia pixel is keyed and
        // the red up face shows through.
        QCOMPARE(button.composed().pixelColor(4, 4), QColor(Qt::gray));
        QCOMPARE(centre(button), QColor(Qt::red));
    }

    void spaceKeyClicks() {
        TImageButton button;
        setUp(button);
        QSignalSpy clicks(&button, &TImageButton::clicked);
        // The press only sets the Down look; clicked fires on the key release.
        QTest::keyPress(&button, Qt::Key_Space);
        QCOMPARE(button.look(), TImageButton::Look::Down);
        QCOMPARE(clicks.count(), 0);
        QTest::keyRelease(&button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
    }

    void defaultAndCancelTakeEnterAndEscFromTheWindow() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        TImageButton ok(&window), cancel(&window);
        setUp(ok);
        setUp(cancel);
        ok.SetDefault(true);
        cancel.SetCancel(true);
        QSignalSpy oks(&ok, &TImageButton::clicked);
        QSignalSpy cancels(&cancel, &TImageButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Return and Escape are typed into the focused line edit, not into either button, so the
        // buttons must pick them up from their window.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(oks.count(), 1);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(cancels.count(), 1);
        // A disabled default button does not answer.
        ok.setEnabled(false);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(oks.count(), 1);
    }

    void modalResultEndsTheDialog() {
        QDialog dialog;
        TImageButton button(&dialog);
        setUp(button);
        button.SetModalResult(QDialog::Accepted);
        dialog.show();
        // Click on a button with a modal result closes its parent dialog with that result.
        button.Click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    // Clicks on buttons a and b of one group: which end up down.
    void group_data() {
        QTest::addColumn<bool>("allowAllUp");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("aDown");
        QTest::addColumn<bool>("bDown");
        QTest::newRow("first click") << false << "a" << true << false;
        QTest::newRow("second button raises the first") << false << "ab" << false << true;
        QTest::newRow("pressed one stays down") << false << "aa" << true << false;
        QTest::newRow("all up allowed") << true << "aa" << false << false;
        // With all up allowed, a goes down, b raises it, and a's second click puts it down again.
        QTest::newRow("all up allowed, switch") << true << "aba" << true << false;
    }
    void group() {
        QFETCH(bool, allowAllUp);
        QFETCH(QString, clicks);
        QFETCH(bool, aDown);
        QFETCH(bool, bDown);
        QWidget parent;
        TImageButton a(&parent), b(&parent), other(&parent);
        for (TImageButton* button : {&a, &b, &other}) setUp(*button);
        a.SetGroupIndex(1);
        b.SetGroupIndex(1);
        other.SetGroupIndex(2);
        // other is down in group 2 before any click, so a group 1 change that reached it would
        // show here.
        other.SetDown(true);
        a.SetAllowAllUp(allowAllUp); // announced: b takes it too
        QCOMPARE(b.AllowAllUp(), allowAllUp);
        // Click is called directly, so no mouse events are involved.
        for (QChar c : clicks) (c == QLatin1Char('a') ? a : b).Click();
        QCOMPARE(a.Down(), aDown);
        QCOMPARE(b.Down(), bDown);
        QVERIFY(other.Down()); // another group is left alone
    }

    void downOutsideAGroup() {
        TImageButton button;
        setUp(button);
        button.SetDown(true);
        // Without a group index, SetDown(true) leaves the button up.
        QVERIFY(!button.Down());
        button.SetGroupIndex(3);
        button.SetDown(true);
        QVERIFY(button.Down());
        // Being down shows the blue Down bitmap.
        QCOMPARE(centre(button), QColor(Qt::blue));
        button.SetGroupIndex(0); // leaving the group raises it
        QVERIFY(!button.Down());
        QCOMPARE(centre(button), QColor(Qt::red));
    }
};

QTEST_MAIN(TImageButtonTest)
#include "TImageButtonTest.moc"
