// The shaped picture: it cuts its parent to the picture's opaque pixels and drags the window.

#include "widgets/TImageShape.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using tvx::TImageShape;

namespace {

// A picture whose bottom-left pixel (fuchsia) is the see-through colour, with a red block.
QImage blockPicture(QSize size, QRect block) {
    // The fuchsia fill comes first, so the bottom-left pixel keeps the key colour unless a block
    // covers it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x) image.setPixelColor(x, y, Qt::red);
    return image;
}

// Only the pointer's screen position matters to dragging; the local one is left at 0,0.
void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(0, 0), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TImageShapeTest : public QObject {
    Q_OBJECT
private slots:
    void parentIsCutToThePicture() {
        QWidget parent;
        parent.resize(100, 100);
        TImageShape shape(&parent);
        shape.move(3, 4);
        shape.SetAutoSize(true);
        // AutoSize gives the control the picture's 20 x 10 size; the parent's mask is the red
        // block moved by the control's position: (5 + 3, 2 + 4) = (8, 6), 10 x 6.
        shape.SetPicture(blockPicture(QSize(20, 10), QRect(5, 2, 10, 6)));
        QCOMPARE(shape.size(), QSize(20, 10));
        QCOMPARE(parent.mask(), QRegion(8, 6, 10, 6));
        // The test expects the shape to set the environment variable named by ShapedFlagVariable
        // to "set".
        QCOMPARE(qgetenv(TImageShape::ShapedFlagVariable), QByteArray("set"));
    }

    void eachShapeOwnsItsPart() {
        QWidget parent;
        parent.resize(100, 100);
        TImageShape left(&parent);
        TImageShape right(&parent);
        left.SetAutoSize(true);
        right.SetAutoSize(true);
        right.move(50, 0);
        left.SetPicture(blockPicture(QSize(10, 10), QRect(0, 0, 4, 4)));
        right.SetPicture(blockPicture(QSize(10, 10), QRect(2, 2, 3, 3)));
        // Each part is offset by its own control's position, so the right block at (2, 2) lands at
        // (52, 2).
        QCOMPARE(parent.mask(), QRegion(0, 0, 4, 4).united(QRegion(52, 2, 3, 3)));
        // A new picture replaces only the left control's part.
        left.SetPicture(blockPicture(QSize(10, 10), QRect(6, 6, 2, 2)));
        QCOMPARE(parent.mask(), QRegion(6, 6, 2, 2).united(QRegion(52, 2, 3, 3)));
    }

    void stretchedPictureShapesAtItsPlacement() {
        QWidget parent;
        parent.resize(100, 100);
        TImageShape shape(&parent);
        shape.resize(40, 20);
        shape.SetStretch(true);
        // Left half red, right half see-through: stretched twice as wide and high.
        shape.SetPicture(blockPicture(QSize(20, 10), QRect(0, 0, 10, 9)));
        // Doubling the 10 x 9 block gives 20 x 18; part() is in the control's own coordinates,
        // starting at its origin.
        QCOMPARE(shape.part(), QRegion(0, 0, 20, 18));
    }

    void drag_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("movable");
        QTest::addColumn<QPoint>("expectedShift");
        QTest::newRow("left button") << Qt::LeftButton << true << QPoint(30, 20);
        QTest::newRow("right button moves it too") << Qt::RightButton << true << QPoint(30, 20);
        QTest::newRow("not movable") << Qt::LeftButton << false << QPoint(0, 0);
    }
    void drag() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, movable);
        QFETCH(QPoint, expectedShift);
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(60, 60);
        window.move(100, 100);
        TImageShape shape(&window);
        shape.SetAutoSize(true);
        shape.SetMovable(movable);
        // Height 39 leaves the bottom row fuchsia, so the key stays fuchsia and not red.
        shape.SetPicture(blockPicture(QSize(40, 40), QRect(0, 0, 40, 39)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        send(&shape, QEvent::MouseButtonPress, QPoint(500, 500), button, button);
        send(&shape, QEvent::MouseMove, QPoint(520, 515), Qt::NoButton, button);
        send(&shape, QEvent::MouseMove, QPoint(530, 520), Qt::NoButton, button);
        send(&shape, QEvent::MouseButtonRelease, QPoint(530, 520), button, Qt::NoButton);
        // The moves from the press at (500, 500) to (520, 515) and then (530, 520) add up to a
        // (30, 20) shift of the window.
        QCOMPARE(window.pos() - start, expectedShift);
        // After the release, moves do nothing.
        send(&shape, QEvent::MouseMove, QPoint(600, 600), Qt::NoButton, Qt::NoButton);
        QCOMPARE(window.pos() - start, expectedShift);
    }
};

QTEST_MAIN(TImageShapeTest)
#include "TImageShapeTest.moc"
