// The viewer on real files: photos from Qt's BMP writer, videos from our BOA writer, sounds from
// our wave writer played on a PulseAudio server of the test's own, heard through its sink.

#include "manager/viewer/TViewForm.h"

#include "appshell/ProgramApplication.h"
#include "appshell/Prompts.h"
#include "core/formats/TBOA.h"
#include "core/io/FileStream.h"
#include "manager/CentredPlacement.h"
#include "manager/viewer/StockAudioPlayer.h"
#include "manager/viewer/ViewerSize.h"
#include "support/BoaContent.h"
#include "support/PrivateSoundServer.h"
#include "support/ToneWave.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tvx;
using namespace tvx::manager;
using namespace tvx::testing;

namespace {

QStringList& handledErrors() {
    static QStringList errors;
    return errors;
}

class RecordedPrompts : public Prompts {
public:
    void message(const QString& text, Icon icon) override {
        shown.push_back(text);
        icons.push_back(icon);
    }
    Answer question(const QString& text, Icon) override {
        shown.push_back(text);
        return Answer::No;
    }
    QStringList shown;
    std::vector<Icon> icons;
};

void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    FileStream file(path.toStdString(), FileStream::Mode::Create);
    file.writeBuffer(bytes.data(), bytes.size());
}

void writePhoto(const QString& path, int width, int height) {
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(Qt::darkMagenta);
    QVERIFY(photo.save(path, "BMP"));
}

// Frame k is one flat colour whose blue byte is k, so the frame on show tells where playback is.
void writeVideo(const QString& path, int width, int height, int frames, std::int32_t interval) {
    FileStream file(path.toStdString(), FileStream::Mode::Create);
    TBOA boa;
    boa.SetWidth(std::uint16_t(width));
    boa.SetHeight(std::uint16_t(height));
    boa.SetInterval(interval);
    boa.SetStream(&file);
    boa.OpenWrite();
    Bitmap frame(width, height);
    for (int k = 0; k < frames; ++k) {
        frame.fillRgb(0x204000u + std::uint32_t(k));
        boa.WriteFrame(frame);
    }
    boa.CloseWrite();
}

int shownFrame(const TBOADisplay& display) {
    return display.Picture().isEmpty() ? -1 : int(display.Picture().rgb(0, 0) - 0x204000u);
}

// A quiet part, then a loud one, of the same tone: 16-bit mono at 22050 Hz.
void writeQuietThenLoud(const QString& path, double seconds, double quiet, double loud) {
    const TWave first = toneWave(TWaveFormat::Pcm, 16, 1, 22050, seconds, quiet);
    const TWave second = toneWave(TWaveFormat::Pcm, 16, 1, 22050, seconds, loud);
    std::vector<std::uint8_t> data(first.Data(), first.Data() + first.DataSize());
    data.insert(data.end(), second.Data(), second.Data() + second.DataSize());
    TWave::FromPcm(first.Format(), data.data(), data.size()).SaveToFile(path.toStdString());
}

// Lit lines of the vertical meter, read down its middle column.
int litLines(const QImage& meter) {
    int lit = 0;
    for (int y = 0; y < meter.height(); ++y) {
        const QRgb c = meter.pixel(meter.width() / 2, y);
        lit += c == qRgb(0, 255, 0) || c == qRgb(255, 255, 0) || c == qRgb(255, 0, 0);
    }
    return lit;
}

} // namespace

class TViewFormTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QWidget m_browser;
    RecordedPrompts m_prompts;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    FileSelection selection(FileKind kind, const QString& name) const {
        return {m_dir.path(), kind, {name}};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_browser.setGeometry(120, 90, 655, 457);
        m_browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_browser));
    }
    void init() {
        handledErrors().clear();
        m_prompts.shown.clear();
        m_prompts.icons.clear();
    }
    void cleanup() { QVERIFY2(handledErrors().isEmpty(), qPrintable(handledErrors().join('\n'))); }

    void photoFitsTheScreen_data();
    void photoFitsTheScreen();
    void videoLoopsUntilHidden();
    void theFileOnShowIsNotReloaded();
    void kindOfTheListDecides();
    void invalidFiles_data();
    void invalidFiles();
    void soundLoopsWithTheLevelHeard();
    void silentSoundShowsAnEmptyMeter();
};

void TViewFormTest::photoFitsTheScreen_data() {
    QTest::addColumn<QSize>("picture");
    QTest::newRow("small") << QSize(40, 30);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QTest::newRow("exactly the room") << screen - QSize(ScreenMargin, ScreenMargin);
    QTest::newRow("larger than the screen") << QSize(3000, 2000);
    QTest::newRow("too wide") << QSize(2000, 30);
}

void TViewFormTest::photoFitsTheScreen() {
    QFETCH(QSize, picture);
    const QString name = QStringLiteral("2007-03-05,14-07-%1.bmp").arg(picture.width() % 60);
    writePhoto(path(name), picture.width(), picture.height());
    TViewForm viewer(&m_browser, m_prompts);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Viewing"));
    viewer.ShowSelectedFile(selection(FileKind::Photo, name));
    QVERIFY(m_prompts.shown.isEmpty());
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.windowTitle(), name);
    QCOMPARE(viewer.PathOnShow(), path(name));
    QVERIFY(viewer.Img->isVisible());
    QVERIFY(!viewer.BOAD->isVisible());
    QVERIFY(!viewer.Aud->isVisible());
    QCOMPARE(viewer.Img->Picture().size(), picture);
    const ViewerSize fitted = ViewerSizeFor(picture, m_browser.screen()->size());
    // Offscreen windows have no frame: outer and client size are one.
    QCOMPARE(viewer.size(), fitted.size);
    QCOMPARE(viewer.Img->geometry(), viewer.rect());
    // Centred on the browser.
    QCOMPARE(viewer.frameGeometry().topLeft(),
             CentredOn(m_browser.frameGeometry(), viewer.frameGeometry().size()));
    // A picture larger than the window is scaled into it proportionally, centred.
    const QRect placed = viewer.Img->placement();
    QVERIFY(viewer.rect().contains(placed));
    QVERIFY(placed.width() == viewer.width() || placed.height() == viewer.height());
    QVERIFY(qAbs(placed.width() * picture.height() - placed.height() * picture.width()) <=
            qMax(picture.width(), picture.height()));
}

void TViewFormTest::videoLoopsUntilHidden() {
    const QString name = QStringLiteral("2007-03-05,14-07-55.boa");
    writeVideo(path(name), 400, 84, 4, 20);
    TViewForm viewer(&m_browser, m_prompts);
    viewer.ShowSelectedFile(selection(FileKind::Video, name));
    QVERIFY(m_prompts.shown.isEmpty());
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.size(), QSize(400, 84));
    QVERIFY(viewer.BOAD->isVisible());
    QVERIFY(!viewer.Img->isVisible());
    QVERIFY(!viewer.Aud->isVisible());
    QCOMPARE(viewer.BOAD->geometry(), viewer.rect());
    QVERIFY(viewer.BOAD->IsPlaying());

    // Plays on past its last frame from the first again.
    std::vector<int> shown;
    viewer.BOAD->OnFrame = [&](TBOADisplay& d) { shown.push_back(shownFrame(d)); };
    QTRY_VERIFY_WITH_TIMEOUT(std::count(shown.begin(), shown.end(), 0) >= 2, 10000);
    for (std::size_t i = 1; i < shown.size(); ++i)
        QCOMPARE(shown[i], (shown[i - 1] + 1) % 4);

    // Resized by the user, the video follows the client area.
    viewer.resize(200, 300);
    QCOMPARE(viewer.BOAD->geometry(), viewer.rect());

    viewer.BOAD->OnFrame = nullptr;
    viewer.close();
    QVERIFY(!viewer.isVisible());
    QVERIFY(!viewer.BOAD->IsPlaying());
    QVERIFY(viewer.BOAD->FileName().isEmpty());
    QVERIFY(viewer.PathOnShow().isEmpty());

    // Shown again after the hide, the same file is loaded again.
    viewer.ShowSelectedFile(selection(FileKind::Video, name));
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.BOAD->FileName(), path(name));
    QVERIFY(viewer.BOAD->IsPlaying());
    QCOMPARE(viewer.size(), QSize(400, 84));
}

void TViewFormTest::theFileOnShowIsNotReloaded() {
    const QString name = QStringLiteral("2007-03-05,14-08-00.boa");
    writeVideo(path(name), 32, 24, 50, 20);
    TViewForm viewer(&m_browser, m_prompts);
    viewer.ShowSelectedFile(selection(FileKind::Video, name));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.BOAD->FrameIndex() >= 10, 10000);
    viewer.resize(100, 100); // the user's size stays too
    const std::int64_t before = viewer.BOAD->FrameIndex();
    viewer.ShowSelectedFile(selection(FileKind::Video, name));
    QVERIFY(viewer.BOAD->FrameIndex() >= before);
    QCOMPARE(viewer.size(), QSize(100, 100));

    // Another name, though: its caption, and from its first frame.
    const QString other = QStringLiteral("2007-03-05,14-08-01.boa");
    writeVideo(path(other), 32, 24, 50, 20);
    viewer.ShowSelectedFile(selection(FileKind::Video, other));
    QCOMPARE(viewer.windowTitle(), other);
    QVERIFY(viewer.BOAD->FrameIndex() < before);
    QCOMPARE(viewer.size(), QSize(32, 24));

    // Nothing selected: nothing changes.
    viewer.ShowSelectedFile({m_dir.path(), FileKind::Photo, {}});
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.PathOnShow(), path(other));
}

void TViewFormTest::kindOfTheListDecides() {
    // The browser's kind, not the name, says what a file is.
    const QString name = QStringLiteral("2007-03-05,14-09-00.bmp");
    writeVideo(path(name), 64, 48, 2, 100);
    TViewForm viewer(&m_browser, m_prompts);
    viewer.ShowSelectedFile(selection(FileKind::Video, name));
    QVERIFY(m_prompts.shown.isEmpty());
    QVERIFY(viewer.BOAD->isVisible());
    QCOMPARE(viewer.size(), QSize(64, 48));
    viewer.hide();
    viewer.ShowSelectedFile(selection(FileKind::Photo, name));
    QCOMPARE(m_prompts.shown, QStringList{QStringLiteral("Invalid file.")});
    QVERIFY(!viewer.isVisible());
}

void TViewFormTest::invalidFiles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    const auto kindOf = [](FileKind kind) { return int(kind); };
    const auto boa = [](const BoaContent& content) {
        const auto bytes = content.compressed();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    QTest::newRow("missing photo") << kindOf(FileKind::Photo) << QByteArray();
    QTest::newRow("photo of text") << kindOf(FileKind::Photo) << QByteArray("no picture here");
    QTest::newRow("photo cut short")
        << kindOf(FileKind::Photo) << QByteArray("BM\x46\0\0\0\0\0\0\0\x36\0\0\0", 14);
    QTest::newRow("missing video") << kindOf(FileKind::Video) << QByteArray();
    QTest::newRow("video not zlib") << kindOf(FileKind::Video) << QByteArray("not zlib");
    QTest::newRow("video not BOA")
        << kindOf(FileKind::Video) << boa(BoaContent().text("BOX").u8(1));
    QTest::newRow("newer BOA") << kindOf(FileKind::Video) << boa(BoaContent().header(8, 8, 9));
    QTest::newRow("missing sound") << kindOf(FileKind::Sound) << QByteArray();
    QTest::newRow("sound of text") << kindOf(FileKind::Sound) << QByteArray("RIFF....WAVE");
}

void TViewFormTest::invalidFiles() {
    QFETCH(int, kind);
    QFETCH(QByteArray, content);
    // Sounds are refused before any server is asked; none is needed.
    const QString name = QStringLiteral("2008-01-01,00-00-00.bad");
    QFile::remove(path(name));
    if (!content.isEmpty())
        writeBytes(path(name), std::vector<std::uint8_t>(content.begin(), content.end()));
    TViewForm viewer(&m_browser, m_prompts);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        viewer.ShowSelectedFile(selection(FileKind(kind), name));
        // Each attempt says so again: a failed file is not "on show".
        QCOMPARE(m_prompts.shown.size(), attempt);
        QCOMPARE(m_prompts.shown.last(), QStringLiteral("Invalid file."));
        QCOMPARE(m_prompts.icons.back(), Prompts::Icon::Error);
        QVERIFY(!viewer.isVisible());
        QVERIFY(viewer.PathOnShow().isEmpty());
        QVERIFY(viewer.BOAD->FileName().isEmpty());
        QVERIFY(!viewer.AudioPlayer->Active());
    }
    // The window serves the next file as ever.
    const QString good = QStringLiteral("2008-01-01,00-00-01.bmp");
    writePhoto(path(good), 20, 10);
    viewer.ShowSelectedFile(selection(FileKind::Photo, good));
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.size(), QSize(20, 10));
}

void TViewFormTest::soundLoopsWithTheLevelHeard() {
    PrivateSoundServer server;
    const QString name = QStringLiteral("2007-03-05,14-10-00.wav");
    writeQuietThenLoud(path(name), 0.6, 0.15, 0.9);

    TViewForm viewer(&m_browser, m_prompts);
    struct Reading {
        int level;
        int litLines;
    };
    std::vector<Reading> readings;
    // Connected after the viewer's own handler, so the meter is drawn when the level arrives.
    connect(viewer.AudioPlayer, &StockAudioPlayer::Level, this, [&](int level) {
        readings.push_back({level, litLines(viewer.Aud->Picture())});
    });
    QSignalSpy ends(viewer.AudioPlayer, &StockAudioPlayer::Deactivate);

    SinkRecording recording(server);
    viewer.ShowSelectedFile(selection(FileKind::Sound, name));
    QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.shown.join('\n')));
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.size(), SoundClientSize);
    QVERIFY(viewer.Aud->isVisible());
    QVERIFY(!viewer.Img->isVisible());
    QVERIFY(!viewer.BOAD->isVisible());
    QVERIFY(viewer.AudioPlayer->Active());

    // Twice to the end and started again each time.
    QTRY_VERIFY_WITH_TIMEOUT(ends.count() >= 2, 15000);
    QVERIFY(viewer.AudioPlayer->Active());

    // The level is that of the part being heard: quiet first, though the whole sound went to
    // the server at once, then loud, then quiet again as the sound starts over.
    QVERIFY(readings.size() >= 12);
    QString levels;
    for (const Reading& r : readings)
        levels += QString::number(r.level) + ' ';
    for (std::size_t i = 0; i < 3; ++i)
        QVERIFY2(readings[i].level <= 20, qPrintable(levels));
    const auto loud = std::find_if(readings.begin(), readings.end(),
                                   [](const Reading& r) { return r.level >= 85; });
    QVERIFY2(loud != readings.end(), qPrintable(levels));
    QVERIFY2(std::any_of(loud, readings.end(), [](const Reading& r) { return r.level <= 20; }),
             qPrintable(levels));
    // The meter's lit part rises with the level: about the level's share of its lines.
    constexpr int Lines = 199; // of 299, every third is a gap
    for (const Reading& r : readings)
        QVERIFY2(qAbs(r.litLines - r.level * Lines / 100) <= 2,
                 qPrintable(QStringLiteral("level %1 lit %2").arg(r.level).arg(r.litLines)));

    // Closing ends the sound at once and for good.
    viewer.close();
    QVERIFY(!viewer.AudioPlayer->Active());
    QVERIFY(viewer.PathOnShow().isEmpty());
    // The loops may follow each other too closely to be told apart: their time adds up.
    double loudSeconds = 0;
    for (const HeardSound& sound : soundsIn(recording.stop()))
        loudSeconds += sound.loud;
    QVERIFY2(loudSeconds >= 2 * 1.2 * 0.8, qPrintable(QString::number(loudSeconds)));
    SinkRecording after(server);
    QTest::qWait(1500); // longer than the sound
    QVERIFY(soundsIn(after.stop()).empty());
    QVERIFY(!viewer.AudioPlayer->Active());
}

void TViewFormTest::silentSoundShowsAnEmptyMeter() {
    PrivateSoundServer server;
    const QString name = QStringLiteral("2007-03-05,14-11-00.wav");
    const TWave tone = toneWave(0.0, 0.5); // a header and no samples
    tone.SaveToFile(path(name).toStdString());
    TViewForm viewer(&m_browser, m_prompts);
    QSignalSpy ends(viewer.AudioPlayer, &StockAudioPlayer::Deactivate);
    viewer.ShowSelectedFile(selection(FileKind::Sound, name));
    QVERIFY(m_prompts.shown.isEmpty());
    QVERIFY(viewer.isVisible());
    QVERIFY(viewer.Aud->isVisible());
    QCOMPARE(litLines(viewer.Aud->Picture()), 0);
    QCOMPARE(viewer.Aud->Picture().size(), SoundClientSize);
    // Nothing to play is nothing to start over.
    QTest::qWait(300);
    QCOMPARE(ends.count(), 0);
    QVERIFY(!viewer.AudioPlayer->Active());
}

// Qt Test's own main, with the programs' application object and a handler that writes down what
// event handlers let out.
int main(int argc, char** argv) {
    ProgramApplication app(argc, argv, QStringLiteral("TViewFormTest"));
    app.setExceptionHandler(
        [](const std::string& message) { handledErrors() << QString::fromStdString(message); });
    TViewFormTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TViewFormTest.moc"
