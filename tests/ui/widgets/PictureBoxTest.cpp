// The picture box shows a photo fitted to its client area.

#include "widgets/PictureBox.h"

#include <QTest>

using tvx::PictureBox;

class PictureBoxTest : public QObject {
    Q_OBJECT
private slots:
    // A photo of fine detail shrunk to a tenth: every shown pixel must be the average of what it
    // covers, not a blend of the two or four source pixels nearest its centre. One white column in
    // three must come out a third grey everywhere; sampling gives black where both neighbours are
    // black and half grey where one is white.
    void shrinksByAveraging() {
        QImage stripes(1280, 800, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(stripes.scanLine(y));
            for (int x = 0; x < stripes.width(); ++x)
                line[x] = x % 3 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        PictureBox box;
        box.resize(128, 80);
        box.SetStretch(true);
        box.SetProportional(true);
        box.SetPicture(stripes);
        const QImage shown = box.grab().toImage();
        for (int y = 2; y < 78; y += 7)
            for (int x = 2; x < 126; x += 9) {
                const int grey = qGray(shown.pixel(x, y));
                QVERIFY2(grey > 70 && grey < 100,
                         qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(grey)));
            }
    }

    // A picture drawn at its own size is not resampled at all.
    void keepsAPictureAtItsOwnSizeExact() {
        QImage picture(3, 2, QImage::Format_RGB32);
        const QRgb colours[6] = {qRgb(1, 2, 3),     qRgb(250, 0, 7), qRgb(9, 200, 11),
                                 qRgb(12, 13, 255), qRgb(0, 0, 0),   qRgb(255, 255, 255)};
        for (int i = 0; i < 6; ++i)
            picture.setPixel(i % 3, i / 3, colours[i]);
        PictureBox box;
        box.resize(3, 2);
        box.SetPicture(picture);
        const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(shown.pixel(i % 3, i / 3), colours[i]);
    }
};

QTEST_MAIN(PictureBoxTest)
#include "PictureBoxTest.moc"
