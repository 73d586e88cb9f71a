// The shadow button: exact shadow pixels, glyph offsets, shape and the pressed look.

#include "widgets/TXoltShadowButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using tvx::TShadowPosition;
using tvx::TXoltShadowButton;

namespace {

// 3 x 3 glyph: white (the automatic see-through colour) around one red pixel.
QImage dotGlyph() {
    // RGB32 carries no alpha, so the surround can be see-through only through its white colour.
    QImage glyph(3, 3, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    // The single red pixel is the whole visible glyph, so every shadow and mask value below traces
    // back to this one point.
    glyph.setPixelColor(1, 1, Qt::red);
    return glyph;
}

// Paints the button onto a white image of its own size; anything outside the mask is never painted
// and stays white, which the pressed test reads as no shadow.
QImage rendered(TXoltShadowButton& button) {
    QImage image(button.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // render() lays the masked area's top left at the target offset: undo that.
    const QRegion shown = button.mask().isEmpty() ? QRegion(button.rect()) : button.mask();
    // With the mask 2,2 3 x 3 the offset is 2,2, so widget pixel 3,3 stays at image 3,3 instead of
    // moving to 1,1.
    button.render(&image, shown.boundingRect().topLeft(), shown, QWidget::DrawChildren);
    return image;
}

} // namespace

// Each private slot runs as a test function; a slot ending in _data feeds its rows, one run per
// row, to the slot of the same name.
class TXoltShadowButtonTest : public QObject {
    Q_OBJECT
private slots:
    // The red pixel lands at 3,3 of the 7 x 7 mask; the blur spreads alpha / 9 over 2..4.
    void shadowPixels_data() {
        // Passed to SetAlpha; 255 gives the strongest shadow of the three rows.
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("inner"); // grey level of the 3 x 3 blurred block
        QTest::newRow("alpha 255: 255 / 9 = 28, white fades to 227") << 255 << 227;
        QTest::newRow("alpha 100 (default): 11, white to 244") << 100 << 244;
        QTest::newRow("alpha 0: no shadow") << 0 << 255;
    }
    // The button colour and the render background are both white, so any grey in the shadow image
    // can only come from the blurred dot.
    void shadowPixels() {
        QFETCH(int, alpha);
        QFETCH(int, inner);
        TXoltShadowButton button;
        button.SetColor(Qt::white);
        button.SetBitmap(dotGlyph());
        button.SetAlpha(alpha);
        // 7 is the 3-pixel glyph plus 2 on each side, the span over which the glyph offsets below
        // move it (0 to 4).
        const QImage& shadow = button.shadow();
        QCOMPARE(shadow.size(), QSize(7, 7));
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                // Pixels outside the 3 x 3 box must stay exactly 255, so a blur reaching further
                // than one pixel fails here.
                const bool blurred = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                const int expected = blurred ? inner : 255;
                QCOMPARE(shadow.pixel(x, y), qRgb(expected, expected, expected));
            }
        }
    }

    // Non-grey colours give each channel its own weights, so swapping the shadow and button
    // colours would show.
    void shadowBlendsIntoItsColour() {
        TXoltShadowButton button;
        button.SetColor(QColor(100, 0, 200));
        button.SetShadowColor(QColor(0, 255, 0));
        button.SetBitmap(dotGlyph());
        button.SetAlpha(255);
        // a = 28: (0*28 + 100*227)/255 = 89, (255*28 + 0)/255 = 28, (200*227)/255 = 178.
        QCOMPARE(button.shadow().pixel(3, 3), qRgb(89, 28, 178));
        // A corner beyond the blur is exactly the button colour, the shadow's weight there being
        // 0.
        QCOMPARE(button.shadow().pixel(0, 0), qRgb(100, 0, 200));
    }

    void glyphOffset_data() {
        // Each row places the 3 x 3 glyph in the 7 x 7 image: the glyph moves away from the side
        // named, leaving that side for the shadow, so left puts it at x 4 and top at y 4.
        QTest::addColumn<TShadowPosition>("position");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("left") << TShadowPosition::spLeft << QPoint(4, 2);
        QTest::newRow("right") << TShadowPosition::spRight << QPoint(0, 2);
        QTest::newRow("top") << TShadowPosition::spTop << QPoint(2, 4);
        QTest::newRow("bottom") << TShadowPosition::spBottom << QPoint(2, 0);
        QTest::newRow("top left") << TShadowPosition::spTopLeft << QPoint(4, 4);
        QTest::newRow("top right") << TShadowPosition::spTopRight << QPoint(0, 4);
        QTest::newRow("bottom left") << TShadowPosition::spBottomLeft << QPoint(4, 0);
        QTest::newRow("bottom right") << TShadowPosition::spBottomRight << QPoint(0, 0);
        QTest::newRow("centre") << TShadowPosition::spCenter << QPoint(2, 2);
    }
    void glyphOffset() {
        QFETCH(TShadowPosition, position);
        QFETCH(QPoint, offset);
        TXoltShadowButton button;
        // A new button already uses the centre's offset.
        QCOMPARE(button.glyphOffset(), QPoint(2, 2)); // until a position is set
        button.SetShadowPosition(position);
        QCOMPARE(button.glyphOffset(), offset);
    }

    // The mask follows the painted pixels of the shadow image: with a centred shadow it is the 3 x
    // 3 blur box around the glyph's dot.
    void shape() {
        TXoltShadowButton button;
        button.SetColor(Qt::white);
        button.SetBitmap(dotGlyph());
        button.SetShadowPosition(TShadowPosition::spCenter);
        button.SetAlpha(255);
        QCOMPARE(button.mask(), QRegion(2, 2, 3, 3));
        button.SetAlpha(0); // no shadow: the glyph alone
        // Only the red dot at 3,3 remains.
        QCOMPARE(button.mask(), QRegion(3, 3, 1, 1));
        button.SetButtonShape(tvx::TButtonShape::bsRectangle);
        // A rectangular button drops the shape and leaves no mask at all.
        QVERIFY(button.mask().isEmpty());
    }

    // Bottom right puts the glyph at 0,0 and the shadow's dot two pixels further, at 3,3; pressing
    // moves the glyph there and hides the shadow.
    void pressedShowsTheGlyphAloneAtTwoTwo() {
        TXoltShadowButton button;
        button.SetColor(Qt::white);
        button.SetBitmap(dotGlyph());
        button.SetAlpha(255);
        button.SetShadowPosition(TShadowPosition::spBottomRight);
        // The spies are attached before any event, so every emission is counted.
        QSignalSpy downs(&button, &TXoltShadowButton::TMouseDown);
        QSignalSpy clicks(&button, &TXoltShadowButton::clicked);
        QImage image = rendered(button);
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::red)); // glyph at 0,0
        QCOMPARE(image.pixel(3, 3), qRgb(227, 227, 227)); // shadow below right of it

        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the pressed state can be checked on the next line.
        QApplication::sendEvent(&button, &press);
        QVERIFY(button.pressed());
        QCOMPARE(downs.count(), 1);
        image = rendered(button);
        QCOMPARE(image.pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white)); // no shadow, glyph moved
        // The buttons argument is NoButton because no button is held after the release.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &release);
        QVERIFY(!button.pressed());
        // clicked comes from the release, not the press, so it is counted only here.
        QCOMPARE(clicks.count(), 1);
    }
};

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TXoltShadowButtonTest)
#include "TXoltShadowButtonTest.moc"
