// Placement of a picture in a client area, and the see-through colour rules shared by the skinned
// controls.

#include "widgets/PicturePlacement.h"

#include <QTest>

using tvx::placePicture;

// placePicture is checked against a table of cases; the other slots check regionOutside, keyedOut
// and bottomLeftColour on small hand-painted images.
class PicturePlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placement_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<bool>("center");
        // Each row gives picture and client sizes, three flags and the rectangle placePicture must
        // answer; in the first row 800 * 208 / 1280 = 130 high, and centring puts its top at (148
        // - 130) / 2 = 9.
        QTest::addColumn<QRect>("expected");
        // A 1280 x 800 desktop photo in the camera's 208 x 148 screen: landscape, width-bound.
        QTest::newRow("landscape shrinks to the width")
            << QSize(1280, 800) << QSize(208, 148) << false << true << true
            << QRect(0, 9, 208, 130);
        // Landscape but too tall once fitted to the width: height-bound, width truncated.
        QTest::newRow("landscape bound by height")
            << QSize(300, 250) << QSize(208, 148) << false << true << false
            << QRect(0, 0, 177, 148);
        // 100 x 400 scaled by 148 / 400 is 37 wide, and (208 - 37) / 2 = 85.5 becomes 85.
        QTest::newRow("portrait fitted to the height, centred")
            << QSize(100, 400) << QSize(208, 148) << false << true << true
            << QRect(85, 0, 37, 148);
        // Fitted to width 50 the height is 50.5, truncated to 50 as in the row above; without
        // centring it sits at the origin.
        QTest::newRow("portrait bound by width") << QSize(100, 101) << QSize(50, 200) << false
                                                 << true << false << QRect(0, 0, 50, 50);
        // Proportional without stretch never enlarges: 40 x 30 stays and is centred at (208 - 40)
        // / 2 = 84 and (148 - 30) / 2 = 59.
        QTest::newRow("small picture keeps its size when proportional")
            << QSize(40, 30) << QSize(208, 148) << false << true << true
            << QRect(84, 59, 40, 30);
        QTest::newRow("stretch fills") << QSize(40, 30) << QSize(208, 148) << true << false
                                       << true << QRect(0, 0, 208, 148);
        // With stretch it grows to height 148, and 40 * 148 / 30 = 197.3 is truncated to 197.
        QTest::newRow("stretch and proportional enlarge") << QSize(40, 30) << QSize(208, 148)
                                                          << true << true << false
                                                          << QRect(0, 0, 197, 148);
        // (15 - 10) / 2 = 2.5 and (13 - 10) / 2 = 1.5 both drop to the lower whole number.
        QTest::newRow("odd free space rounds towards the top left")
            << QSize(10, 10) << QSize(15, 13) << false << false << true << QRect(2, 1, 10, 10);
        // Negative free space halves the same way: (10 - 30) / 2 = -10 and (10 - 20) / 2 = -5.
        QTest::newRow("larger than the client, not fitted, centred off the edge")
            << QSize(30, 20) << QSize(10, 10) << false << false << true
            << QRect(-10, -5, 30, 20);
        // A zero-sized picture has no proportion to keep, so stretch fills the whole client.
        QTest::newRow("empty picture with proportional fills")
            << QSize(0, 0) << QSize(20, 10) << true << true << false << QRect(0, 0, 20, 10);
    }
    void placement() {
        QFETCH(QSize, picture);
        QFETCH(QSize, client);
        QFETCH(bool, stretch);
        QFETCH(bool, proportional);
        QFETCH(bool, center);
        QFETCH(QRect, expected);
        QCOMPARE(placePicture(picture, client, stretch, proportional, center), expected);
    }

    void regionLeavesOutTheKeyColourAndClearPixels() {
        QImage image(4, 2, QImage::Format_ARGB32);
        // Magenta is the key; two red pixels, one blue and one fully clear pixel are painted over
        // it.
        image.fill(QColor(255, 0, 255));
        image.setPixelColor(1, 0, Qt::red);
        image.setPixelColor(2, 0, Qt::red);
        image.setPixelColor(3, 1, Qt::blue);
        image.setPixelColor(0, 1, QColor(0, 0, 0, 0));
        const QRegion region = tvx::regionOutside(image, QColor(255, 0, 255));
        // The two reds merge into one 2 x 1 rectangle, beside the single blue pixel.
        QCOMPARE(region, QRegion(1, 0, 2, 1).united(QRegion(3, 1, 1, 1)));
        // Without a key only the clear pixel is left out.
        QCOMPARE(tvx::regionOutside(image, QColor()).rectCount(), 2);
        QVERIFY(!tvx::regionOutside(image, QColor()).contains(QPoint(0, 1)));
    }

    void keyedOutClearsOnlyTheKey() {
        QImage image(2, 1, QImage::Format_RGB32);
        image.setPixelColor(0, 0, QColor(255, 0, 255));
        // One step off the key in red, to show that only an exact match is cleared.
        image.setPixelColor(1, 0, QColor(254, 0, 255));
        // In a one-row image the bottom-left pixel is 0,0, the magenta key.
        const QImage keyed = tvx::keyedOut(image, tvx::bottomLeftColour(image));
        QCOMPARE(qAlpha(keyed.pixel(0, 0)), 0);
        QCOMPARE(keyed.pixelColor(1, 0), QColor(254, 0, 255));
        // A null image has no bottom-left pixel and gives an invalid colour.
        QVERIFY(!tvx::bottomLeftColour(QImage()).isValid());
    }
};

QTEST_MAIN(PicturePlacementTest)
#include "PicturePlacementTest.moc"
