// The camera window's recordings on the real screen of the test desktop: the shutter starts and
// stops them with the tray's looks and captions, the display shows the finished video, "Exit"
// during a recording and closing the window while frames are still written both leave a
// complete file, and a new recording waits until the last one is written.

#include "appshell/Prompts.h"
#include "capture/CaptureEngine.h"
#include "capture/Recorder.h"
#include "tarvex/NotificationIcon.h"
#include "tarvex/TMainForm.h"
#include "tarvex/TarvexApplication.h"

#include "core/formats/TBOA.h"
#include "core/io/FileStream.h"
#include "core/settings/RegFileStore.h"
#include "widgets/TBOADisplay.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <zlib.h>

using namespace tvx;

Q_DECLARE_METATYPE(tvx::EncodeMode)

namespace {

// Records the messages the program shows; every question is answered No (the areas recorded
// here are small enough not to ask).
class AnsweringPrompts : public Prompts {
public:
    void message(const QString& text, Icon) override { shown.push_back(text); }
    Answer question(const QString& text, Icon) override {
        shown.push_back(text);
        return Answer::No;
    }
    std::vector<QString> shown;
};

std::string withSlash(const QString& path) {
    return (path + QLatin1Char('/')).toStdString();
}

// Whether the file is one whole zlib stream ending with its checksum, and how many frames it has.
bool complete(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = uInt(bytes.size());
    std::vector<unsigned char> out(1 << 16);
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = out.data();
        zs.avail_out = uInt(out.size());
        rc = inflate(&zs, Z_NO_FLUSH);
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END && zs.avail_in == 0;
}

// The frames in the file, a last one equal to the one before included (which the reader counts
// but never delivers).
int frameCount(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    TBOA boa;
    boa.SetStream(&file);
    boa.OpenRead();
    return boa.CountFrames();
}

} // namespace

class TMainFormRecordingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AnsweringPrompts> m_prompts;
    std::unique_ptr<RegFileStore> m_store;
    std::unique_ptr<CaptureEngine> m_engine;
    std::unique_ptr<TMainForm> m_form;

    // A shown camera window in video mode, recording a 64 x 48 rectangle every 50 ms.
    TMainForm& recordingForm(EncodeMode mode) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<RegFileStore>(
            m_dir->filePath(QStringLiteral("config/Tvx3.reg")).toStdString(),
            m_dir->filePath(QStringLiteral("config/tvx3.desktop")).toStdString());
        QDir(m_dir->path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir->path()).mkpath(QStringLiteral("cache"));
        TMainForm::Environment env;
        env.prompts = m_prompts.get();
        env.store = m_store.get();
        env.engine = m_engine.get();
        env.programDirectory = withSlash(m_dir->filePath(QStringLiteral("bin")));
        env.tempDir = withSlash(m_dir->filePath(QStringLiteral("cache")));
        m_form = std::make_unique<TMainForm>(env);
        TMainForm& form = *m_form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            QTest::qFail("the camera window was not shown", __FILE__, __LINE__);
        form.ModeAct->trigger();
        form.RectangleButtonClick(2);
        TarvexSettings& settings = form.state().Settings;
        settings.CaptureRect = Rect{0, 0, 64, 48};
        settings.VideoTimer = 50;
        settings.VideoProc = mode == EncodeMode::During;
        settings.RecordAudio = true; // no sound recorder here: the video is recorded alone
        return form;
    }

private slots:
    void init() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs an X display to record");
        m_prompts = std::make_unique<AnsweringPrompts>();
        m_engine = std::make_unique<CaptureEngine>();
    }
    void cleanup() {
        m_form.reset();
        m_engine.reset();
        m_store.reset();
        m_dir.reset();
    }

    void shutterRecordsAndTheDisplayShowsTheVideo_data() {
        QTest::addColumn<EncodeMode>("mode");
        QTest::newRow("encoded after the stop") << EncodeMode::After;
        QTest::newRow("encoded while recording") << EncodeMode::During;
    }
    void shutterRecordsAndTheDisplayShowsTheVideo() {
        QFETCH(EncodeMode, mode);
        TMainForm& form = recordingForm(mode);
        form.ShutButtonClick(ShutterSender::Button);
        QVERIFY(form.state().recording());
        QVERIFY(!form.isVisible());
        QVERIFY(form.akePhoto1->isVisible());
        QVERIFY(form.akePhoto1->text().startsWith(QStringLiteral("Stop Recording")));
        QVERIFY(form.TrayPopup->defaultAction() != form.akePhoto1);
        QVERIFY(form.TrayIcon->CycleIcons());
        QCOMPARE(form.TrayIcon->Hint(), QStringLiteral("Recording..."));
        QVERIFY(form.RecordLbl->isVisibleTo(&form));
        const std::string video = form.state().CurrentVideoBase + ".boa";
        QVERIFY(QFileInfo::exists(QString::fromStdString(video)));
        QVERIFY(video.rfind(form.state().Settings.AutoSave.VideoPath, 0) == 0);
        // The sound file is named after the video, in the audio directory.
        const QString base = QFileInfo(QString::fromStdString(video)).completeBaseName();
        QCOMPARE(QString::fromStdString(form.state().CurrentAudioFile),
                 QString::fromStdString(form.state().Settings.AutoSave.AudioPath) + base +
                     QStringLiteral(".wav"));

        QTRY_VERIFY_WITH_TIMEOUT(form.state().FramesCaptured >= 4, 5000);
        form.TrayIconCycle(1);
        QVERIFY(form.TrayIcon->Hint().endsWith(QStringLiteral(" frames")));
        form.ShutButtonClick(ShutterSender::Button); // stop
        QVERIFY(!form.state().Busy);
        QVERIFY(form.isVisible());
        QVERIFY(form.akePhoto1->text().startsWith(QStringLiteral("Start Recording")));
        QCOMPARE(form.TrayPopup->defaultAction(), form.akePhoto1);
        QVERIFY(!form.TrayIcon->CycleIcons());
        // The shutter waits while frames are still written.
        if (form.state().Encoding) {
            form.ShutButtonClick(ShutterSender::Button);
            QVERIFY(!form.state().Busy);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form.state().Encoding, 10000);
        QVERIFY(!form.RecordLbl->isVisibleTo(&form));
        QCOMPARE(form.VideoDisplay->FileName(), QString::fromStdString(video));
        QVERIFY(form.VideoDisplay->isVisibleTo(&form));
        QVERIFY(complete(video));
        QCOMPARE(frameCount(video), form.state().FramesCaptured);
        QVERIFY(m_prompts->shown.empty());
    }

    // "Exit" in the tray menu during a recording stops it, writes every frame and closes the
    // file before the program ends.
    void exitDuringARecordingLeavesACompleteFile_data() {
        shutterRecordsAndTheDisplayShowsTheVideo_data();
    }
    void exitDuringARecordingLeavesACompleteFile() {
        QFETCH(EncodeMode, mode);
        TMainForm& form = recordingForm(mode);
        QSignalSpy closed(&form, &TMainForm::formClosed);
        form.ShutButtonClick(ShutterSender::Button);
        QVERIFY(form.state().recording());
        QTRY_VERIFY_WITH_TIMEOUT(form.state().FramesCaptured >= 6, 5000);
        const std::string video = form.state().CurrentVideoBase + ".boa";
        form.Exit1->trigger();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!form.state().Busy);
        QVERIFY(!form.state().Encoding);
        QVERIFY(complete(video));
        QVERIFY(frameCount(video) >= 6);
        QCOMPARE(frameCount(video), form.state().FramesCaptured);
    }

    // Closing the window while the frames of a stopped recording are still written finishes the
    // file first.
    void closingWaitsForTheFrames() {
        TMainForm& form = recordingForm(EncodeMode::After);
        QSignalSpy closed(&form, &TMainForm::formClosed);
        form.ShutButtonClick(ShutterSender::Button);
        QTRY_VERIFY_WITH_TIMEOUT(form.state().FramesCaptured >= 3, 5000);
        const std::string video = form.state().CurrentVideoBase + ".boa";
        form.ShutButtonClick(ShutterSender::Button);
        form.close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(complete(video));
        QCOMPARE(frameCount(video), form.state().FramesCaptured);
    }

    // An unexpected error during a recording ends it with the frames written so far, the tray
    // idle and the window shown.
    void errorHandlerEndsTheRecording() {
        TMainForm& form = recordingForm(EncodeMode::During);
        form.hide();
        form.ShutButtonClick(ShutterSender::Button);
        QTRY_VERIFY_WITH_TIMEOUT(form.state().FramesCaptured >= 2, 5000);
        const std::string video = form.state().CurrentVideoBase + ".boa";
        form.ApplicationEventsException("Out of paper");
        QVERIFY(!form.state().Busy);
        QVERIFY(form.isVisible());
        QVERIFY(!form.TrayIcon->CycleIcons());
        QVERIFY(!form.RecordLbl->isVisibleTo(&form));
        QVERIFY(form.akePhoto1->text().startsWith(QStringLiteral("Start Recording")));
        QCOMPARE(form.recorder().state(), Recorder::State::Idle);
        QVERIFY(complete(video));
        // A new recording can start at once.
        form.ShutButtonClick(ShutterSender::Button);
        QVERIFY(form.state().recording());
        form.ShutButtonClick(ShutterSender::Button);
        QTRY_VERIFY_WITH_TIMEOUT(!form.state().Encoding, 10000);
    }
};

int main(int argc, char** argv) {
    tvx::TarvexApplication app(argc, argv);
    TMainFormRecordingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TMainFormRecordingTest.moc"
