// The properties window on real files made by our writers: its panels, rows and places, and what
// a damaged file leaves in it.

#include "manager/properties/TPropForm.h"

#include "appshell/ProgramApplication.h"
#include "core/formats/TBOA.h"
#include "core/formats/TWave.h"
#include "core/io/FileStream.h"
#include "manager/CentredPlacement.h"
#include "support/BoaContent.h"

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tvx;
using namespace tvx::manager;
using tvx::testing::BoaContent;

namespace {

// Messages from the exception handler set in main; init empties it before each test, so each test
// sees only its own errors.
QStringList& handledErrors() {
    static QStringList errors;
    return errors;
}

void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    FileStream file(path.toStdString(), FileStream::Mode::Create);
    file.writeBuffer(bytes.data(), bytes.size());
}

// 1234 frames at 100 ms: 123.4 seconds.
void writeKnownVideo(const QString& path) {
    // The stream is declared before the writer, so it is destroyed after it and stays valid while
    // the writer, which only holds a pointer to it, finishes.
    FileStream file(path.toStdString(), FileStream::Mode::Create);
    TBOA boa;
    boa.SetWidth(400);
    boa.SetHeight(84);
    boa.SetInterval(100);
    boa.SetStream(&file);
    boa.OpenWrite();
    Bitmap frame(400, 84);
    // Each frame sets one more pixel at (k % 400, k % 84), so no two consecutive frames are the
    // same. The 1234 frames at 100 ms give the 123.4 s that the video row shows as "02:03".
    for (int k = 0; k < 1234; ++k) {
        frame.setRgb(k % 400, k % 84, 0x336699);
        boa.WriteFrame(frame);
    }
    boa.CloseWrite();
}

// Stereo, 16 bits, 44100 Hz, 65.5 seconds of data.
void writeKnownWave(const QString& path) {
    TWaveFormat f;
    f.channels = 2;
    f.samplesPerSec = 44100;
    f.bitsPerSample = 16;
    f.blockAlign = 4;
    f.avgBytesPerSec = 176400;
    // The data is 176400 * 65 + 88200 = 11,554,200 bytes; 88200 is half a second at 176400 bytes
    // per second, so 65.5 s. The expected file size of 11,554,244 is this plus 44 bytes, and the
    // bit rate is 176400 * 8 / 1000 = 1411.2 kbps, shown as 1411.
    const std::vector<std::uint8_t> data(176400 * 65 + 88200, 0);
    TWave::FromPcm(f, data.data(), data.size()).SaveToFile(path.toStdString());
}

QStringList texts(const std::vector<QLabel*>& labels) {
    QStringList result;
    for (const QLabel* label : labels)
        result << label->text();
    return result;
}

} // namespace

class TPropFormTest : public QObject {
    Q_OBJECT

private:
    // Holds every file written in initTestCase for the whole run.
    QTemporaryDir m_dir;
    // Parent of each form under test; its fixed geometry is what the modal test expects the form
    // to be centred on.
    QWidget m_browser;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // A point as the decimal separator, whatever the machine's locale.
        QLocale::setDefault(QLocale::c());
        writeKnownVideo(path("2007-03-05,14-07-55.boa"));
        writeKnownWave(path("2007-03-05,14-07-55.wav"));
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        // The expected size of 921,654 bytes equals 640 * 480 * 3 + 54, and 921654 / 1024 gives
        // the 900.05 KB in the photo row.
        QVERIFY(photo.save(path("2007-03-05,14-07-55.bmp"), "BMP"));
        // The contents of these two files play no part; only their sizes matter, 400 + 500 = 900
        // for the multi-file total.
        writeBytes(path("400.bmp"), std::vector<std::uint8_t>(400, 1));
        writeBytes(path("500.bmp"), std::vector<std::uint8_t>(500, 2));
        // Built with BoaContent and read back as a video, so opening it must raise "Data is not
        // BOA".
        writeBytes(path("notboa.boa"), BoaContent().text("BMP").compressed());
        m_browser.setGeometry(222, 153, 655, 457);
        m_browser.show();
        // The browser must be on screen before any form is centred on its frame.
        QVERIFY(QTest::qWaitForWindowExposed(&m_browser));
    }
    void init() { handledErrors().clear(); }

    void panelsAndTexts_data();
    void panelsAndTexts();
    void damagedFileReportsAndFillsWhatItRead();
    void shownModallyAndCentred();
};

void TPropFormTest::panelsAndTexts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QStringList>("rows");

    // The size is read from disk because the writer decides how many bytes the video takes.
    const qint64 boaSize = QFileInfo(path("2007-03-05,14-07-55.boa")).size();
    QTest::newRow("video") << int(FileKind::Video) << QStringList{"2007-03-05,14-07-55.boa"}
                           << int(PropertyPanel::BOAP)
                           << QStringList{"File Name: 2007-03-05,14-07-55.boa",
                                          "File Type: Bitmaps Optimized Animation",
                                          SizeLine(boaSize),
                                          "Width: 400 pixels",
                                          "Height: 84 pixels",
                                          "Frame Rate: 100 milliseconds",
                                          "Number of Frames: 1234",
                                          "Duration: 02:03"};
    QTest::newRow("sound") << int(FileKind::Sound) << QStringList{"2007-03-05,14-07-55.wav"}
                           << int(PropertyPanel::WAV)
                           << QStringList{"File Name: 2007-03-05,14-07-55.wav",
                                          "File Type: Wave Sound",
                                          "File Size: 11.02 MB (11,554,244 bytes)",
                                          "Duration: 01:05",
                                          "Audio Format: PCM",
                                          "Bit Rate: 1411 kbps",
                                          "Audio Sample Size: 16 bit",
                                          "Audio sample Rate: 44.100 kHz",
                                          "Chansels: 2 (Stereo)"};
    QTest::newRow("photo") << int(FileKind::Photo) << QStringList{"2007-03-05,14-07-55.bmp"}
                           << int(PropertyPanel::BMP)
                           << QStringList{"File Name: 2007-03-05,14-07-55.bmp",
                                          "File Type: Bitmap Image",
                                          "File Size: 900.05 KB (921,654 bytes)",
                                          "Width: 640 pixels", "Height: 480 pixels"};
    // With two names the Multi panel is shown and the rows give a count and a total size instead
    // of per-file details.
    QTest::newRow("two files") << int(FileKind::Photo) << QStringList{"400.bmp", "500.bmp"}
                               << int(PropertyPanel::Multi)
                               << QStringList{"2 files selected", "Files Type: Bitmap Images",
                                              "Total Size: 900 Bytes (900 bytes)"};
}

void TPropFormTest::panelsAndTexts() {
    QFETCH(int, kind);
    QFETCH(QStringList, names);
    QFETCH(int, panel);
    QFETCH(QStringList, rows);

    TPropForm form(&m_browser);
    form.SetSelection({m_dir.path(), FileKind(kind), names});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // On failure the collected messages are printed, so a hidden exception shows its own text.
    QVERIFY2(handledErrors().isEmpty(), qPrintable(handledErrors().join('\n')));
    QCOMPARE(form.windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(form.size(), QSize(TPropForm::ClientWidth, TPropForm::ClientHeight));
    // Panels 0 to 3 are checked in turn: only the one chosen for the row may be visible.
    for (int p = 0; p < 4; ++p)
        QCOMPARE(form.Panel(PropertyPanel(p))->isVisible(), p == panel);
    const auto& labels = form.Labels(PropertyPanel(panel));
    QCOMPARE(texts(labels), rows);
    for (std::size_t row = 0; row < labels.size(); ++row) {
        // Every row sits at x 16, at the height given by RowTops for its index.
        QCOMPARE(labels[row]->pos(), QPoint(16, TPropForm::RowTops[row]));
        // Each label as wide as its text: nothing is cut.
        QVERIFY(labels[row]->width() >=
                labels[row]->fontMetrics().horizontalAdvance(rows[int(row)]));
    }
}

void TPropFormTest::damagedFileReportsAndFillsWhatItRead() {
    TPropForm form(&m_browser);
    // A good video first: nothing of it may stay for the damaged one.
    form.SetSelection({m_dir.path(), FileKind::Video, {"2007-03-05,14-07-55.boa"}});
    form.show();
    form.hide();
    QVERIFY(handledErrors().isEmpty());

    form.SetSelection({m_dir.path(), FileKind::Video, {"notboa.boa"}});
    form.show();
    // The read error reaches the application's handler once, and the form still opens.
    QCOMPARE(handledErrors(), QStringList{QStringLiteral("Data is not BOA")});
    QVERIFY(form.isVisible());
    QVERIFY(form.Panel(PropertyPanel::BOAP)->isVisible());
    const QStringList shown = texts(form.Labels(PropertyPanel::BOAP));
    // The first three rows need only the file system; everything after them depends on reading the
    // file, so it must stay blank.
    QCOMPARE(shown.mid(0, 3),
             (QStringList{"File Name: notboa.boa", "File Type: Bitmaps Optimized Animation",
                          SizeLine(QFileInfo(path("notboa.boa")).size())}));
    for (const QString& row : shown.mid(3))
        QVERIFY2(row.isEmpty(), qPrintable(row));
    form.hide();

    handledErrors().clear();
    // Switching to a sound file that does not exist must report one open error and still swap the
    // video panel for the wave panel.
    form.SetSelection({m_dir.path(), FileKind::Sound, {"missing.wav"}});
    form.show();
    QCOMPARE(handledErrors().size(), 1);
    QVERIFY(handledErrors().first().startsWith(QStringLiteral("Cannot open file ")));
    QVERIFY(form.Panel(PropertyPanel::WAV)->isVisible());
    QVERIFY(!form.Panel(PropertyPanel::BOAP)->isVisible());
}

void TPropFormTest::shownModallyAndCentred() {
    TPropForm form(&m_browser);
    QPoint placed;
    bool modal = false;
    // A zero timer fires only once ShowModal's event loop is running. It records where the form
    // sits and whether it is modal, then closes the form so that ShowModal returns.
    QTimer::singleShot(0, &form, [&] {
        placed = form.frameGeometry().topLeft();
        modal = form.isModal() && form.isVisible();
        form.close();
    });
    form.ShowModal({m_dir.path(), FileKind::Photo, {"2007-03-05,14-07-55.bmp"}});
    QVERIFY(modal);
    // The expected place is worked out with the same centring helper, using the browser's frame
    // and the form's final size.
    QCOMPARE(placed, CentredOn(m_browser.frameGeometry(), form.frameGeometry().size()));
    // The labels are still filled after closing; index 3 is the width row of the photo panel.
    QCOMPARE(texts(form.Labels(PropertyPanel::BMP)).at(3), QStringLiteral("Width: 640 pixels"));
}

// Qt Test's own main, with the programs' application object and a handler that writes down what
// event handlers let out.
int main(int argc, char** argv) {
    ProgramApplication app(argc, argv, QStringLiteral("TPropFormTest"));
    // Every message the handler receives is appended to the shared list that the tests inspect.
    app.setExceptionHandler(
        [](const std::string& message) { handledErrors() << QString::fromStdString(message); });
    TPropFormTest test;
    // Sets Qt Test's source path so that test data lookups resolve relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TPropFormTest.moc"
