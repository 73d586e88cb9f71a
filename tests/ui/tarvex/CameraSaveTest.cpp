// The camera window's Save: the photo on display in a format of the filter, the video recorded
// last as AVI (with its sound merged, or saved beside it), GIF or BOA, Esc during the frames,
// and the window's saving look, which always gives way to the normal one.

#include "tarvex/CameraSave.h"
#include "tarvex/TMainForm.h"
#include "tarvex/TarvexApplication.h"

#include "support/BoaVideo.h"
#include "support/SavePrompts.h"
#include "support/ScratchDir.h"
#include "support/ToneWave.h"

#include "capture/CaptureEngine.h"
#include "core/Error.h"
#include "core/image/BmpReader.h"
#include "core/settings/RegFileStore.h"
#include "export/PhotoExport.h"
#include "export/VideoExport.h"
#include "widgets/AviCodecDialog.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"
#include "widgets/TGifForm.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace tvx;
using namespace tvx::testing;

namespace {

using Answer = Prompts::Answer;

QStringList streamTypes(const std::string& path) {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_type"), QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), QString::fromStdString(path)});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return {};
    return QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

QStringList filesIn(const std::string& dir) {
    return QDir(QString::fromStdString(dir)).entryList(QDir::Files, QDir::Name);
}

QImage testPhoto() {
    QImage photo(29, 17, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 8, y * 15, 99));
    return photo;
}

} // namespace

class CameraSaveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<SavePrompts> m_prompts;
    std::unique_ptr<RegFileStore> m_store;
    std::unique_ptr<CaptureEngine> m_engine;
    std::unique_ptr<TMainForm> m_form;

    std::string at(const std::string& name) const { return *m_dir / name; }
    SavePrompts::SaveAnswer saveAs(const std::string& name, int filter) const {
        return std::pair{QString::fromStdString(at(name)), filter};
    }

    // The camera in video mode, showing a video of `frames` frames with its sound.
    void recorded(int frames, bool withSound = true, int width = 32, int height = 24) {
        writeBoaVideo(at("video/clip.boa"), frames, 100, width, height);
        m_form->VideoBtnClick();
        QVERIFY(m_form->state().VideoMode);
        m_form->VideoDisplay->SetFileName(QString::fromStdString(at("video/clip.boa")));
        m_form->state().FramesCaptured = frames;
        if (withSound) {
            toneWave(0.5, 0.5).SaveToFile(at("audio/clip.wav"));
            m_form->state().CurrentAudioFile = at("audio/clip.wav");
        }
    }

    void normalLook() {
        TMainForm& form = *m_form;
        QVERIFY(!form.SavePro->isVisible());
        QVERIFY(!form.SaveLbl->isVisible());
        QVERIFY(!form.ESCLbl->isVisible());
        QCOMPARE(form.VideoDisplay->isVisible(), form.state().VideoMode);
        QCOMPARE(form.DisplayPhoto->isVisible(), !form.state().VideoMode);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(filesIn(at("cache")), QStringList());
    }

private slots:
    void init() {
        m_dir = std::make_unique<ScratchDir>();
        for (const char* sub : {"bin", "cache", "video", "audio", "out"})
            QDir().mkpath(QString::fromStdString(at(sub)));
        m_prompts = std::make_unique<SavePrompts>();
        m_engine = std::make_unique<CaptureEngine>();
        m_store = std::make_unique<RegFileStore>(at("config/Tvx3.reg"), at("config/tvx3.desktop"));
        TMainForm::Environment env;
        env.prompts = m_prompts.get();
        env.store = m_store.get();
        env.engine = m_engine.get();
        env.programDirectory = at("bin/");
        env.tempDir = at("cache/");
        env.trayAvailable = [] { return true; };
        m_form = std::make_unique<TMainForm>(env);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The auto-save folders made at start are not the export's business.
        QDir(QString::fromStdString(at("cache/XoltTvx3"))).removeRecursively();
    }
    void cleanup() {
        m_form.reset();
        m_engine.reset();
        m_store.reset();
        m_dir.reset();
    }

    void nothingToSaveDoesNothing() {
        m_form->SaveButtonClick();
        m_form->VideoBtnClick();
        m_form->SaveButtonClick();
        QVERIFY(m_prompts->dialogs.empty());
    }

    // The filter decides the format; while the replace question is up the window shows its
    // saving look, and afterwards its normal one.
    void photoByFilter_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("bitmap") << 1 << "a.bmp";
        QTest::newRow("png") << 6 << "a.png";
        QTest::newRow("tiff") << 5 << "a.tif";
    }
    void photoByFilter() {
        QFETCH(int, filter);
        QFETCH(QString, written);
        const std::string target = at("out/" + written.toStdString());
        std::ofstream(target) << "old";
        m_form->DisplayPhoto->SetPicture(testPhoto());
        m_prompts->saves = {saveAs("out/a", filter)};
        m_prompts->answers = {Answer::Yes};
        bool savingLook = false;
        m_prompts->onQuestion = [&] {
            savingLook = m_form->SaveLbl->isVisible() && m_form->SavePro->isVisible() &&
                         !m_form->DisplayPhoto->isVisible() && QApplication::overrideCursor();
        };
        m_form->SaveButtonClick();
        QVERIFY(savingLook);
        QCOMPARE(m_prompts->dialogs[0].title, QStringLiteral("Save Photo"));
        QCOMPARE(m_prompts->dialogs[0].filter,
                 QString::fromLatin1(PhotoFilter.data(), qsizetype(PhotoFilter.size())));
        const std::string bytes = readFile(target);
        if (filter == 1) QVERIFY(loadBmp(target).width() == 29);
        if (filter == 5) QCOMPARE(bytes.substr(0, 4), std::string("II*\0", 4));
        if (filter == 6)
            QCOMPARE(
                QImage(QString::fromStdString(target), "PNG").convertToFormat(QImage::Format_RGB32),
                testPhoto());
        normalLook();
        // The dialog keeps its filter and name for the next save.
        m_prompts->saves = {std::nullopt};
        m_form->SaveButtonClick();
        QCOMPARE(m_prompts->dialogs[1].filterIndex, filter);
        QCOMPARE(m_prompts->dialogs[1].fileName, QString::fromStdString(at("out/a")));
    }

    // No to the replace question, then a cancelled dialog: nothing is written.
    void photoCancelledAfterANo() {
        std::ofstream(at("out/a.bmp")) << "old";
        m_form->DisplayPhoto->SetPicture(testPhoto());
        m_prompts->saves = {saveAs("out/a", 1), std::nullopt};
        m_prompts->answers = {Answer::No};
        m_form->SaveButtonClick();
        QCOMPARE(m_prompts->dialogs.size(), std::size_t(2));
        QCOMPARE(readFile(at("out/a.bmp")), std::string("old"));
        normalLook();
    }

    // With "AVI with WAV" on, the sound goes into the AVI through the temporary AVI, which is
    // gone afterwards; with it off, the AVI has the video alone and the sound is saved under a
    // name of its own, as recorded.
    void aviWithTheRecordedSound_data() {
        QTest::addColumn<bool>("aviWav");
        QTest::newRow("merged") << true;
        QTest::newRow("saved beside") << false;
    }
    void aviWithTheRecordedSound() {
        QFETCH(bool, aviWav);
        recorded(4);
        m_form->state().Settings.AVIWAV = aviWav;
        m_prompts->saves = {saveAs("out/clip", 2), saveAs("out/sound", 1)};
        ModalAnswers modal;
        modal.when<AviCodecDialog>([](AviCodecDialog& codecs) { codecs.OK->click(); });
        m_form->SaveButtonClick();
        QCOMPARE(modal.answered(), 1);
        QCOMPARE(m_prompts->dialogs[0].title, QStringLiteral("Save Video"));
        QCOMPARE(streamTypes(at("out/clip.avi")),
                 aviWav ? (QStringList{"video", "audio"}) : QStringList{"video"});
        if (aviWav) {
            QCOMPARE(m_prompts->dialogs.size(), std::size_t(1));
            QCOMPARE(filesIn(at("out")), QStringList{"clip.avi"});
        } else {
            QCOMPARE(m_prompts->dialogs[1].title, QStringLiteral("Save Audio"));
            QCOMPARE(m_prompts->dialogs[1].filter, QStringLiteral("Wave Audio (*.wav)|*.wav"));
            QVERIFY(readFile(at("out/sound.wav")) == readFile(at("audio/clip.wav")));
        }
        QVERIFY(m_prompts->shown.empty());
        normalLook();
    }

    // Esc during the frames: the AVI is dropped and the file it was to replace stays, a GIF is
    // not written; the window looks as before.
    void escDuringTheFrames_data() {
        QTest::addColumn<int>("filter");
        QTest::newRow("avi") << 2;
        QTest::newRow("gif") << 3;
    }
    void escDuringTheFrames() {
        QFETCH(int, filter);
        recorded(40, true, 64, 48);
        std::ofstream(at("out/v.avi")) << "old";
        m_prompts->saves = {saveAs(filter == 2 ? "out/v.avi" : "out/v.gif", filter)};
        m_prompts->answers = {Answer::Yes};
        ModalAnswers modal;
        if (filter == 2)
            modal.when<AviCodecDialog>([](AviCodecDialog& codecs) { codecs.OK->click(); });
        else
            modal.when<TGifForm>([](TGifForm& form) { form.OK->click(); });
        bool escLabel = false;
        QTimer press;
        press.setInterval(1);
        connect(&press, &QTimer::timeout, [&] {
            if (m_form->SavePro->value() < 2) return;
            escLabel = m_form->ESCLbl->isVisible() && m_form->SavePro->maximum() == 40;
            press.stop();
            QTest::keyClick(m_form.get(), Qt::Key_Escape);
        });
        press.start();
        m_form->SaveButtonClick();
        QCOMPARE(modal.answered(), 1);
        QVERIFY(escLabel);
        QCOMPARE(filesIn(at("out")), QStringList{"v.avi"});
        QCOMPARE(readFile(at("out/v.avi")), std::string("old"));
        QVERIFY(m_prompts->dialogs.size() == 1); // no question about the sound
        normalLook();
    }

    // A video damaged after its first frames: the error goes on to the program's handler, the
    // window has its normal look, and no part of the target or the temporary AVI is left.
    void damagedVideo_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("aviWav");
        QTest::newRow("avi merged") << 2 << true;
        QTest::newRow("avi") << 2 << false;
        QTest::newRow("gif") << 3 << false;
    }
    void damagedVideo() {
        QFETCH(int, filter);
        QFETCH(bool, aviWav);
        recorded(40, true, 64, 48);
        m_form->state().Settings.AVIWAV = aviWav;
        {
            // Bytes of the compressed stream spoiled past its first frames.
            std::fstream file(at("video/clip.boa"),
                              std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(std::streamoff(std::filesystem::file_size(at("video/clip.boa")) * 3 / 5));
            file.write("\xFF\x00\xFF\x00\xFF\x00\xFF\x00", 8);
        }
        m_prompts->saves = {saveAs("out/v", filter)};
        ModalAnswers modal;
        modal.when<AviCodecDialog>([](AviCodecDialog& codecs) { codecs.OK->click(); });
        modal.when<TGifForm>([](TGifForm& form) { form.OK->click(); });
        QVERIFY_THROWS_EXCEPTION(Error, m_form->SaveButtonClick());
        QVERIFY(m_form->SavePro->value() > 0);
        QCOMPARE(filesIn(at("out")), QStringList());
        normalLook();
    }

    // Cancelling the GIF options or the codec chooser writes nothing.
    void cancelledOptionsWriteNothing_data() {
        QTest::addColumn<int>("filter");
        QTest::newRow("codec chooser") << 2;
        QTest::newRow("gif options") << 3;
    }
    void cancelledOptionsWriteNothing() {
        QFETCH(int, filter);
        recorded(3);
        m_prompts->saves = {saveAs("out/v", filter)};
        ModalAnswers modal;
        if (filter == 2)
            modal.when<AviCodecDialog>([](AviCodecDialog& codecs) { codecs.Cancel->click(); });
        else
            modal.when<TGifForm>([](TGifForm& form) { form.Cancel->click(); });
        m_form->SaveButtonClick();
        QCOMPARE(modal.answered(), 1);
        QCOMPARE(filesIn(at("out")), QStringList());
        normalLook();
    }

    // A BOA copy, then the sound's dialog cancelled: the copy stays.
    void boaCopyAndTheSoundDeclined() {
        recorded(3);
        m_prompts->saves = {saveAs("out/copy", 1), std::nullopt};
        m_form->SaveButtonClick();
        QVERIFY(readFile(at("out/copy.boa")) == readFile(at("video/clip.boa")));
        QCOMPARE(filesIn(at("out")), QStringList{"copy.boa"});
        normalLook();
    }
};

int main(int argc, char** argv) {
    TarvexApplication app(argc, argv);
    CameraSaveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CameraSaveTest.moc"
