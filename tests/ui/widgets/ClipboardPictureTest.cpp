// Pictures on the clipboard: put as an image and as RPS data, taken back preferring RPS.

#include "widgets/ClipboardPicture.h"

#include "core/formats/ERPSError.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using namespace tvx;

namespace {

// The 2 x 2 picture red, red / blue, red.
Bitmap sample() {
    Bitmap picture(2, 2);
    picture.fillRgb(0xFF0000);
    picture.setRgb(0, 1, 0x0000FF);
    return picture;
}

// Runs f and answers the message of the ERPSError it throws, or an empty string when it throws
// nothing; other exceptions pass through.
template <typename F> QString errorOf(F&& f) {
    try {
        f();
    } catch (const ERPSError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

// Each slot uses the application's real clipboard, so every test writes what it reads.
class ClipboardPictureTest : public QObject {
    Q_OBJECT
private slots:
    void putsImageAndRps() {
        QClipboard& clipboard = *QApplication::clipboard();
        PutPictureOnClipboard(clipboard, sample());
        const QMimeData* data = clipboard.mimeData();
        QVERIFY(data->hasImage());
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.pixelColor(0, 1), QColor(Qt::blue));
        // Header, two change points, trailer.
        const QByteArray rps = data->data(QStringLiteral("Regular Pixels Image"));
        QCOMPARE(rps.size(), 48);
        // The clipboard's own data reads back as a picture equal to the sample.
        QCOMPARE(PictureFromClipboard(*data), sample());
    }

    void emptyPictureLeavesTheClipboard() {
        QClipboard& clipboard = *QApplication::clipboard();
        clipboard.setText(QStringLiteral("kept"));
        // An empty Bitmap puts nothing, so the text set before stays.
        PutPictureOnClipboard(clipboard, Bitmap());
        QCOMPARE(clipboard.text(), QStringLiteral("kept"));
    }

    void rpsWinsOverTheImage() {
        QMimeData data;
        QImage green(2, 2, QImage::Format_RGB32);
        green.fill(Qt::green);
        data.setImageData(green);
        QClipboard& clipboard = *QApplication::clipboard();
        PutPictureOnClipboard(clipboard, sample());
        // Copies the RPS bytes from the real clipboard into a hand-built QMimeData that already
        // holds a green image; the answer must be the sample, not green.
        data.setData(QStringLiteral("Regular Pixels Image"),
                     clipboard.mimeData()->data(QStringLiteral("Regular Pixels Image")));
        QCOMPARE(PictureFromClipboard(data), sample());
        // Without RPS data the image is taken.
        QMimeData imageOnly;
        imageOnly.setImageData(green);
        // With only the image, the green comes back at pixel 1,1.
        QCOMPARE(PictureFromClipboard(imageOnly).rgb(1, 1), 0x00FF00u);
    }

    void failures() {
        QMimeData text;
        text.setText(QStringLiteral("no picture"));
        // Text alone holds neither RPS data nor an image.
        QCOMPARE(errorOf([&] { PictureFromClipboard(text); }),
                 QStringLiteral("Unsupported clipboard format."));
        // A header without its trailer.
        QMimeData damaged;
        // Twelve bytes that end before any trailer: the reader reports invalid data instead of
        // answering a partial picture.
        damaged.setData(QStringLiteral("Regular Pixels Image"), QByteArray(12, '\1'));
        QCOMPARE(errorOf([&] { PictureFromClipboard(damaged); }),
                 QStringLiteral("Can not read data or data is invalid."));
    }
};

QTEST_MAIN(ClipboardPictureTest)
#include "ClipboardPictureTest.moc"
