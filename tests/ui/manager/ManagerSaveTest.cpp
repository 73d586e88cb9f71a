// The files manager's Save: photos in every format, videos as AVI (with the sound merged), GIF
// and JPEG frames, sounds in another PCM format; the replace question; a cancel at each step;
// Cancel in the progress window during the frames. The dialogs are the real ones, answered as a
// user would; every file is checked by a reader of its own (ffprobe, a GIF parser, the BMP and
// RPS readers, Qt's PNG reader).

#include "manager/save/ManagerSave.h"
#include "manager/save/TSaveForm.h"
#include "manager/save/TWavForm.h"

#include "support/BoaVideo.h"
#include "support/SavePrompts.h"
#include "support/ScratchDir.h"
#include "support/ToneWave.h"
#include "unit/export/GifFile.h"

#include "core/formats/TRPSImage.h"
#include "core/formats/TWave.h"
#include "core/image/BmpReader.h"
#include "core/io/FileStream.h"
#include "export/BmpWriter.h"
#include "widgets/AviCodecDialog.h"
#include "widgets/TBOADisplay.h"
#include "widgets/TGifForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>

using namespace tvx;
using namespace tvx::testing;

namespace {

using Answer = Prompts::Answer;

// ffprobe's view of a file's streams: "video,cvid,5" per stream (type, tag, frames).
QStringList probeStreams(const std::string& path) {
    // Runs ffprobe and returns one line per stream, in the order ffprobe prints the streams.
    // -count_packets makes it read the whole file, so nb_read_packets holds the packet count; for
    // these videos that is the frame count the tests compare, so 5 frames gives "video,CVID,5".
    // csv=p=0 drops the section name from each line.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_packets"),
                 QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_type,codec_tag_string,nb_read_packets"),
                 QStringLiteral("-of"), QStringLiteral("csv=p=0"), QString::fromStdString(path)});
    // A run that fails, or takes over 60 seconds, gives an empty list, so the caller's size
    // comparison fails instead of reading output that isn't there.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return {};
    // SkipEmptyParts drops the empty piece after the final newline, so a file with one stream
    // gives exactly one entry.
    return QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Builds a 37x21 gradient in which every pixel differs from its neighbours, so a writer that swaps
// rows or channels, or mishandles the padding, fails the exact compare.
Bitmap testPicture() {
    // At three bytes a pixel, a 37-pixel row is 111 bytes, one short of the next multiple of four.
    Bitmap picture(37, 21); // odd sizes: rows with padding in BMP
    // Red is x*6 and green y*11, with blue fixed at 0x40. The largest values, 216 at x=36 and 220
    // at y=20, stay below 256, so no channel spills into the next.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setRgb(x, y, std::uint32_t(x * 6) << 16 | std::uint32_t(y * 11) << 8 | 0x40);
    return picture;
}

// Turns a decoded image into a Bitmap for an exact compare with testPicture. Masking with 0xFFFFFF
// drops the alpha byte that Format_RGB32 fills with 0xFF, so only the colour is compared.
Bitmap bitmapOfQImage(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap picture(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            picture.setRgb(x, y, rgb.pixel(x, y) & 0xFFFFFF);
    return picture;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, which the
// callers' comparisons then reject.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Copies the text's bytes into the vector form that GifParser takes.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Lists the names of the regular files in a directory, sorted by name so lists compare in a fixed
// order. Subdirectories are left out, and a missing directory gives an empty list.
QStringList filesIn(const std::string& dir) {
    return QDir(QString::fromStdString(dir)).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Each slot runs Save on one file against the real ManagerSave built in init. Save dialogs and
// questions are answered from queues in SavePrompts, and the modal forms through ModalAnswers
// handlers.
class ManagerSaveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<SavePrompts> m_prompts;
    std::unique_ptr<ManagerSave> m_save;
    // ManagerSave gets this through Environment::cancelSave; the progress window sets it on Cancel
    // or Esc and clears it on show and hide.
    bool m_cancelSave = false;
    // Counts calls of the hideViewer callback, so a test can tell that ManagerSave asked for the
    // viewer to be hidden.
    int m_viewerHidden = 0;

    // Full path of a name under the current test's scratch directory.
    std::string at(const std::string& name) const { return *m_dir / name; }
    // One queued answer to the save dialog: the typed path and the filter index, which picks the
    // writer.
    SavePrompts::SaveAnswer saveAs(const std::string& name, int filter) const {
        return std::pair{QString::fromStdString(at(name)), filter};
    }
    // Writes a BOA video of the given frame count and size as video/clip.boa and returns its path.
    // The base name matches the file sound() writes, and that match is what makes Save ask about
    // the sound.
    std::string video(int frames, int width = 32, int height = 24) const {
        writeBoaVideo(at("video/clip.boa"), frames, 100, width, height);
        return at("video/clip.boa");
    }
    // Writes a PCM tone as audio/clip.wav and returns its path; a later call overwrites the
    // earlier file.
    std::string sound(std::uint32_t rate = 48000, int bits = 16, int channels = 2) const {
        toneWave(TWaveFormat::Pcm, std::uint16_t(bits), std::uint16_t(channels), rate, 0.5, 0.5)
            .SaveToFile(at("audio/clip.wav"));
        return at("audio/clip.wav");
    }
    // Checks the state every finished Save must leave: the progress window hidden, the main window
    // enabled again, the cancel flag cleared and no file left in temp/.
    void backToIdle() {
        QVERIFY(!m_save->SaveForm()->isVisible());
        QVERIFY(m_main->isEnabled());
        QVERIFY(!m_cancelSave);
        QCOMPARE(filesIn(at("temp")), QStringList());
    }

private slots:
    // Each test gets a fresh scratch tree, main window, prompt queue and ManagerSave, so no queued
    // answer, flag or file carries over.
    void init() {
        m_dir = std::make_unique<ScratchDir>();
        for (const char* sub : {"photo", "video", "audio", "temp", "out"})
            QDir().mkpath(QString::fromStdString(at(sub)));
        m_main = std::make_unique<QWidget>();
        m_main->resize(400, 300);
        // The main window is shown so that its enabled state can change while the progress window
        // shows.
        m_main->show();
        m_prompts = std::make_unique<SavePrompts>();
        m_cancelSave = false;
        m_viewerHidden = 0;
        ManagerSave::Environment env;
        env.mainWindow = m_main.get();
        env.prompts = m_prompts.get();
        env.cancelSave = &m_cancelSave;
        // Both directories are given with a trailing slash.
        env.audioDirectory = at("audio/");
        env.tempDir = at("temp/");
        env.hideViewer = [this] { ++m_viewerHidden; };
        m_save = std::make_unique<ManagerSave>(env);
    }
    // ManagerSave goes first, since it was given a pointer to the main window. The scratch
    // directory goes last, once nothing refers to its files.
    void cleanup() {
        m_save.reset();
        m_main.reset();
        m_dir.reset();
    }

    // The filter index picks the writer; the typed extension only names the file.
    void photoInEachFormat_data() {
        // Filters count from 1: 1 BMP, 2 JPEG, 3 GIF, 4 RPS, 5 TIFF, 6 PNG. The format's extension
        // is added only when the typed name has none.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("bitmap") << 1 << "out/a"
                                << "out/a.bmp";
        QTest::newRow("jpeg") << 2 << "out/a"
                              << "out/a.jpg";
        // A typed extension is kept even when it names another format, so this row's file is a GIF
        // called a.jpg.
        QTest::newRow("gif named .jpg") << 3 << "out/a.jpg"
                                        << "out/a.jpg";
        QTest::newRow("rps") << 4 << "out/a"
                             << "out/a.rps";
        QTest::newRow("tiff") << 5 << "out/a"
                              << "out/a.tif";
        QTest::newRow("png") << 6 << "out/a"
                             << "out/a.png";
        // A trailing dot counts as an extension, so nothing is added and the file is named "a.".
        QTest::newRow("lone dot") << 2 << "out/a."
                                  << "out/a.";
    }
    void photoInEachFormat() {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const Bitmap picture = testPicture();
        saveBmp(picture, at("photo/2026-01-02,03-04-05.bmp"));
        m_prompts->saves.push_back(saveAs(typed.toStdString(), filter));
        // The source name is a capture date; the dialog title shows it whole, and the proposed
        // file name shows it without the extension.
        m_save->Save(at("photo/2026-01-02,03-04-05.bmp"));

        QCOMPARE(m_prompts->dialogs.size(), std::size_t(1));
        QCOMPARE(m_prompts->dialogs[0].title, QStringLiteral("Saving 2026-01-02,03-04-05.bmp"));
        QCOMPARE(m_prompts->dialogs[0].fileName, QStringLiteral("2026-01-02,03-04-05"));
        // With no existing file to replace, no question is shown.
        QVERIFY(m_prompts->shown.empty());
        // Exactly one file lands in out/, under the expected name.
        QCOMPARE(filesIn(at("out")), QStringList{QFileInfo(written).fileName()});
        const std::string path = at(written.toStdString());
        const std::string content = readFile(path);
        switch (filter) {
        case 1:
            QVERIFY(loadBmp(path) == picture);
            break;
        case 2:
            // A JPEG file begins with the start-of-image marker followed by the first byte of the
            // next marker.
            QVERIFY(content.rfind("\xFF\xD8\xFF", 0) == 0);
            break;
        case 3: {
            const GifFile gif = GifParser(bytesOf(content)).parse();
            QCOMPARE(gif.frames.size(), std::size_t(1));
            QCOMPARE(gif.width, 37);
            // The picture has 37*21 = 777 distinct colours, but a GIF palette holds at most 256,
            // so the writer must have reduced them.
            QVERIFY(gif.frames[0].palette.size() <= 256);
            break;
        }
        case 4: {
            FileStream in(path, FileStream::Mode::OpenRead);
            TRPSImage rps;
            rps.LoadFromStream(in);
            QVERIFY(rps.Bitmap() == picture);
            break;
        }
        case 5:
            // A little-endian TIFF starts with "II", 42 and a zero byte; the string is built with
            // its length so that the zero byte is kept.
            QVERIFY(content.rfind(std::string("II*\0", 4), 0) == 0);
            break;
        case 6:
            // The PNG is decoded with Qt's own reader, which does not depend on the writer.
            QVERIFY(bitmapOfQImage(QImage(QString::fromStdString(path), "PNG")) == picture);
            break;
        }
        backToIdle();
    }

    // No shows the dialog again with the filter kept; Yes replaces the file.
    void replaceQuestionNoThenYes() {
        saveBmp(testPicture(), at("photo/p.bmp"));
        // An existing target file makes Save ask before replacing it.
        std::ofstream(at("out/a.png")) << "old";
        // Two dialog answers are queued, one for each time the dialog shows.
        m_prompts->saves = {saveAs("out/a", 6), saveAs("out/a", 6)};
        m_prompts->answers = {Answer::No, Answer::Yes};
        m_save->Save(at("photo/p.bmp"));
        QCOMPARE(m_prompts->dialogs.size(), std::size_t(2));
        // The second dialog opens with the PNG filter the user chose the first time.
        QCOMPARE(m_prompts->dialogs[1].filterIndex, 6);
        QCOMPARE(m_prompts->shown.size(), std::size_t(2));
        // The question names the full path, with the added extension, and breaks its lines with CR
        // LF.
        QCOMPARE(m_prompts->shown[0].text, QString::fromStdString(at("out/a.png")) +
                                               " already exists.\r\nDo you want to replace it?");
        QCOMPARE(m_prompts->shown[0].icon, Prompts::Icon::Warning);
        // A width of 37 shows the picture replaced the three-byte text file.
        QVERIFY(QImage(QString::fromStdString(at("out/a.png")), "PNG").width() == 37);
    }

    void cancelledDialogWritesNothing_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("photo") << "photo/p.bmp";
        QTest::newRow("video") << "video/clip.boa";
        QTest::newRow("sound") << "audio/clip.wav";
    }
    void cancelledDialogWritesNothing() {
        QFETCH(QString, source);
        // Every source is created in every row, so the rows differ only in which file is saved.
        saveBmp(testPicture(), at("photo/p.bmp"));
        video(3);
        sound();
        // A nullopt answer cancels the save dialog.
        m_prompts->saves = {std::nullopt};
        m_save->Save(at(source.toStdString()));
        QCOMPARE(m_prompts->dialogs.size(), std::size_t(1));
        // A cancel leads to no question, even for the video, whose sound of the same name is
        // present.
        QVERIFY(m_prompts->shown.empty());
        QCOMPARE(filesIn(at("out")), QStringList());
        backToIdle();
    }

    // The sound of the same name is merged when the user says so: the AVI has both streams and
    // every temporary file is gone. Without the merge the AVI has the video alone and nothing
    // more is asked.
    void aviWithOrWithoutTheSound_data() {
        QTest::addColumn<bool>("merge");
        QTest::newRow("merged") << true;
        QTest::newRow("not merged") << false;
    }
    void aviWithOrWithoutTheSound() {
        QFETCH(bool, merge);
        // A 22050 Hz 16-bit mono sound.
        sound(22050, 16, 1);
        m_prompts->saves = {saveAs("out/clip", 2)};
        m_prompts->answers = {merge ? Answer::Yes : Answer::No};
        ModalAnswers modal;
        // A handler runs when its form opens modally. The wave form handler is added inside the
        // codec handler, before OK, because the wave form opens only after the codec chooser is
        // accepted.
        modal.when<AviCodecDialog>([&](AviCodecDialog& codecs) {
            QCOMPARE(codecs.choice().Encoder, std::string("cinepak"));
            if (merge)
                modal.when<TWavForm>([](TWavForm& wave) {
                    // selectedFormat counts from 1, with 0 for no entry (see
                    // soundInAnotherFormat); 11 is the entry expected for this sound's format.
                    QCOMPARE(wave.selectedFormat(), 11);
                    wave.OK->click();
                });
            codecs.OK->click();
        });
        m_save->Save(video(5));
        QCOMPARE(modal.answered(), merge ? 2 : 1);
        // Only the merge question is asked, because there is no clip.avi to replace.
        QCOMPARE(m_prompts->shown.size(), std::size_t(1));
        QCOMPARE(m_prompts->shown[0].text,
                 QStringLiteral("Video has an audio file.\r\nDo you want to merge it?"));
        // Cinepak video, tagged CVID in the AVI, with one packet per frame of the 5-frame source.
        QStringList expected{QStringLiteral("video,CVID,5")};
        const QStringList streams = probeStreams(at("out/clip.avi"));
        QCOMPARE(streams.size(), merge ? 2 : 1);
        QCOMPARE(streams[0], expected[0]);
        // In a merge the second stream must be audio; its codec is not checked.
        if (merge) QVERIFY2(streams[1].startsWith("audio,"), qPrintable(streams[1]));
        QCOMPARE(filesIn(at("out")), QStringList{"clip.avi"});
        // The viewer must have been asked to hide at least once during the save.
        QVERIFY(m_viewerHidden >= 1);
        backToIdle();
    }

    // A cancel in any dialog after the name leaves no AVI, and the file it was to replace as it
    // was.
    void aviCancelledInADialog_data() {
        QTest::addColumn<bool>("inCodecs");
        QTest::newRow("codec chooser") << true;
        QTest::newRow("wave format of the merge") << false;
    }
    void aviCancelledInADialog() {
        QFETCH(bool, inCodecs);
        sound();
        // A three-byte file sits where the AVI goes, so a replace question comes first and the
        // file can be checked unchanged afterwards.
        std::ofstream(at("out/clip.avi")) << "old";
        m_prompts->saves = {saveAs("out/clip.avi", 2)};
        // The first Yes answers the replace question, the second the merge question.
        m_prompts->answers = {Answer::Yes, Answer::Yes}; // replace, merge
        ModalAnswers modal;
        modal.when<AviCodecDialog>([&](AviCodecDialog& codecs) {
            if (inCodecs) {
                // Cancelling the codec chooser ends the save before the wave form can open, so
                // only one modal is answered.
                codecs.Cancel->click();
                return;
            }
            // Here the codec chooser is accepted, and the cancel comes from the wave form of the
            // merge.
            modal.when<TWavForm>([](TWavForm& wave) { wave.Cancel->click(); });
            codecs.OK->click();
        });
        m_save->Save(video(4));
        QCOMPARE(modal.answered(), inCodecs ? 1 : 2);
        // The old content must survive either cancel.
        QCOMPARE(readFile(at("out/clip.avi")), std::string("old"));
        QCOMPARE(filesIn(at("out")), QStringList{"clip.avi"});
        backToIdle();
    }

    // A GIF whose unchanged pixels are transparent, then the question about the sound, answered
    // No.
    void gifWithATransparentColour() {
        sound();
        // Filter 3 is GIF, so "out/anim" gets the .gif extension.
        m_prompts->saves = {saveAs("out/anim", 3)};
        ModalAnswers modal;
        modal.when<TGifForm>([](TGifForm& form) {
            // The transparency box is clicked with the mouse, as a user would, rather than set in
            // code.
            QTest::mouseClick(form.TraCh, Qt::LeftButton);
            form.OK->click();
        });
        m_save->Save(video(4));
        QCOMPARE(modal.answered(), 1);
        const GifFile gif = GifParser(bytesOf(readFile(at("out/anim.gif")))).parse();
        QCOMPARE(gif.frames.size(), std::size_t(4));
        // A loop count of 0 is the GIF value for looping forever.
        QCOMPARE(gif.loopCount, 0);
        for (std::size_t k = 0; k < gif.frames.size(); ++k) {
            // GIF delays are in hundredths of a second, so 10 is a tenth of a second per frame.
            QCOMPARE(gif.frames[k].delay, 10);
            // Only frames after the first get a transparent index; the first frame has no earlier
            // frame whose pixels could stay unchanged.
            QCOMPARE(gif.frames[k].transparentIndex >= 0, k > 0);
        }
        // No answer is queued for the only question, the one about saving the sound.
        QCOMPARE(m_prompts->shown.size(), std::size_t(1));
        QCOMPARE(m_prompts->shown[0].text,
                 QStringLiteral("Video has an audio file.\r\nDo you want to save it?"));
        QCOMPARE(filesIn(at("out")), QStringList{"anim.gif"});
        backToIdle();
    }

    void gifOptionsCancelledWritesNothing() {
        m_prompts->saves = {saveAs("out/anim", 3)};
        ModalAnswers modal;
        modal.when<TGifForm>([](TGifForm& form) { form.Cancel->click(); });
        // No sound file exists here, so a cancel in the GIF options ends the save without any
        // question.
        m_save->Save(video(3));
        QCOMPARE(modal.answered(), 1);
        QCOMPARE(filesIn(at("out")), QStringList());
        backToIdle();
    }

    // JPEG frames under the typed name without its extension; the sound saved too, as it is.
    void jpegFramesAndTheSound() {
        const std::string wave = sound();
        // Filter 4 saves JPEG frames; the second dialog answer names the sound file, with filter
        // 1.
        m_prompts->saves = {saveAs("out/clip.jpg", 4), saveAs("out/sound", 1)};
        // Yes answers the question about saving the sound.
        m_prompts->answers = {Answer::Yes};
        ModalAnswers modal;
        // OK without changing the format, so the sound is copied as it is.
        modal.when<TWavForm>([](TWavForm& form) { form.OK->click(); });
        m_save->Save(video(3));
        QCOMPARE(modal.answered(), 1);
        // Frames take the typed name without .jpg, followed by an eight-digit frame number
        // counting from zero.
        QCOMPARE(filesIn(at("out")), (QStringList{"clip00000000.jpg", "clip00000001.jpg",
                                                  "clip00000002.jpg", "sound.wav"}));
        // The sound's save dialog proposes the video's base name with the sound's extension.
        QCOMPARE(m_prompts->dialogs[1].title, QStringLiteral("Saving clip.wav"));
        QCOMPARE(m_prompts->dialogs[1].fileName, QStringLiteral("clip"));
        // The saved sound must equal the source byte for byte.
        QVERIFY(readFile(wave) == readFile(at("out/sound.wav")));
        backToIdle();
    }

    // An existing first frame is what the replace question is about.
    void jpegFramesAskBeforeReplacingFrames() {
        // Only the first frame's name exists, and the replace question is about that file.
        std::ofstream(at("out/clip00000000.jpg")) << "old";
        m_prompts->saves = {saveAs("out/clip", 4)};
        // No leaves the old first frame in place and writes no other frame.
        m_prompts->answers = {Answer::No};
        m_save->Save(video(2));
        QCOMPARE(m_prompts->shown.size(), std::size_t(1));
        QVERIFY(m_prompts->shown[0].text.startsWith(
            QString::fromStdString(at("out/clip00000000.jpg") + " already exists.")));
        QCOMPARE(filesIn(at("out")), QStringList{"clip00000000.jpg"});
    }

    // Cancel in the progress window during the frames: an AVI leaves nothing and keeps the file
    // it was to replace, a GIF is not written, JPEG frames written so far stay.
    void cancelDuringTheFrames_data() {
        QTest::addColumn<int>("filter");
        QTest::newRow("avi") << 2;
        QTest::newRow("gif") << 3;
        QTest::newRow("jpeg frames") << 4;
    }
    void cancelDuringTheFrames() {
        QFETCH(int, filter);
        std::ofstream(at("out/v.avi")) << "old";
        // Only the AVI row saves to v.avi; the GIF and JPEG rows write other names, so the old
        // v.avi must stay in every row.
        m_prompts->saves = {saveAs(filter == 2 ? "out/v.avi" : "out/v", filter)};
        // Yes answers the AVI row's replace question.
        m_prompts->answers = {Answer::Yes};
        ModalAnswers modal;
        if (filter == 2)
            modal.when<AviCodecDialog>([](AviCodecDialog& codecs) { codecs.OK->click(); });
        if (filter == 3) modal.when<TGifForm>([](TGifForm& form) { form.OK->click(); });
        // The progress window exists before Save, so the timer can watch it.
        TSaveForm* progress = m_save->SaveForm();
        int maximum = 0;
        QTimer press;
        // The check relies on Save processing events while it writes frames, so the timeouts are
        // delivered during the call.
        press.setInterval(1);
        connect(&press, &QTimer::timeout, [&] {
            // Waits until the window shows and at least two frames are done, so the cancel comes
            // partway through the frames.
            if (!progress->isVisible() || progress->Progress->value() < 2) return;
            maximum = progress->Progress->maximum();
            QVERIFY(!m_main->isEnabled());
            press.stop();
            // Esc on the progress window sets the cancel flag, as its Cancel button does.
            QTest::keyClick(progress, Qt::Key_Escape);
        });
        press.start();
        // A 40-frame video, so the progress maximum must be 40.
        m_save->Save(video(40, 64, 48));
        QCOMPARE(modal.answered(), filter == 4 ? 0 : 1);
        QCOMPARE(maximum, 40);
        const QStringList left = filesIn(at("out"));
        if (filter == 4) {
            // The list includes v.avi. At least 3 means v.avi plus two or more frames; fewer than
            // 41 means not all 40 frames were written.
            QVERIFY(left.size() >= 3 && left.size() < 41);
            QVERIFY(left.contains("v00000000.jpg"));
        } else {
            QCOMPARE(left, QStringList{"v.avi"});
        }
        // The old AVI keeps its three bytes in every row.
        QCOMPARE(readFile(at("out/v.avi")), std::string("old"));
        backToIdle();
    }

    // The wave format dialog opens at the file's format (none for one outside the list); OK
    // without a change copies the file byte for byte, another entry converts it.
    void soundInAnotherFormat_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("opensAt");
        QTest::addColumn<int>("choose");
        // Columns: the source rate, bits and channels, the entry the form should open at, and the
        // entry chosen. selectedFormat counts from 1, so 20 is the last of the 20 Fmt items, 48
        // kHz 16-bit stereo.
        QTest::newRow("unchanged") << 48000 << 16 << 2 << 20 << 20;
        // Entry 1 is 8 kHz 8-bit mono.
        QTest::newRow("to 8 kHz 8 bit mono") << 48000 << 16 << 2 << 20 << 1;
        // 32 kHz matches no entry, so the form opens at 0, and choosing 0 keeps the format.
        QTest::newRow("outside the list") << 32000 << 16 << 2 << 0 << 0;
    }
    void soundInAnotherFormat() {
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(int, channels);
        QFETCH(int, opensAt);
        QFETCH(int, choose);
        const std::string source = sound(std::uint32_t(rate), bits, channels);
        m_prompts->saves = {saveAs("out/copy", 1)};
        int opened = -1;
        ModalAnswers modal;
        modal.when<TWavForm>([&](TWavForm& form) {
            // Records the entry the form opened at before the handler changes it.
            opened = form.selectedFormat();
            form.selectFormat(choose);
            form.OK->click();
        });
        m_save->Save(source);
        QCOMPARE(opened, opensAt);
        TWave in, out;
        in.LoadFromFile(source);
        out.LoadFromFile(at("out/copy.wav"));
        // Choosing the entry it opened at copies the file, so even the header bytes must match.
        if (choose == opensAt) {
            QVERIFY(in.Bytes() == out.Bytes());
        } else {
            QCOMPARE(out.StandardFormat(), choose);
            QCOMPARE(out.Format().blockAlign, std::uint16_t(1));
            // 8-bit mono at 8 kHz is one byte per sample and 8000 bytes a second.
            QCOMPARE(out.Format().avgBytesPerSec, 8000u);
            // The source is 48000 frames of 2 channels × 2 bytes, 192000 bytes a second. That is
            // 24 times the result's 8000, so for the same duration the data shrinks by a factor of
            // 24.
            QCOMPARE(out.DataSize(), in.DataSize() / 24);
        }
        QCOMPARE(filesIn(at("out")), QStringList{"copy.wav"});
    }

    // A sound the converter cannot read: the error box, no sound file, and in a merge no AVI.
    void failedConversion_data() {
        QTest::addColumn<bool>("merge");
        QTest::newRow("sound saved") << false;
        QTest::newRow("merged into an AVI") << true;
    }
    void failedConversion() {
        QFETCH(bool, merge);
        // A 32-bit IEEE float wave, which the converter cannot read.
        toneWave(IeeeFloatTag, 32, 2, 48000, 0.2, 0.5).SaveToFile(at("audio/clip.wav"));
        // The merge row saves an AVI from a 3-frame video; the other row saves the sound itself.
        m_prompts->saves = {merge ? saveAs("out/clip", 2) : saveAs("out/copy", 1)};
        // Yes answers the merge question in the merge row.
        m_prompts->answers = {Answer::Yes};
        ModalAnswers modal;
        const auto wave = [](TWavForm& form) {
            // A float file matches no PCM entry, so the form opens at 0; picking entry 1 forces a
            // conversion.
            QCOMPARE(form.selectedFormat(), 0);
            form.selectFormat(1);
            form.OK->click();
        };
        // In a merge the wave form opens after the codec chooser, so its handler is registered
        // inside the codec handler.
        if (merge)
            modal.when<AviCodecDialog>([&](AviCodecDialog& codecs) {
                modal.when<TWavForm>(wave);
                codecs.OK->click();
            });
        else
            modal.when<TWavForm>(wave);
        m_save->Save(merge ? video(3) : at("audio/clip.wav"));
        QCOMPARE(modal.answered(), merge ? 2 : 1);
        // The error box is the last prompt shown; in the merge row it follows the merge question.
        QCOMPARE(m_prompts->shown.back().text, QStringLiteral("Could not convert audio format."));
        QCOMPARE(m_prompts->shown.back().icon, Prompts::Icon::Error);
        // No sound file is written, and in the merge row no AVI either.
        QCOMPARE(filesIn(at("out")), QStringList());
        backToIdle();
    }

    void waveFormatDialog() {
        // The wave form exists before any save, so its layout is checked directly.
        TWavForm& form = *m_save->WavForm();
        QCOMPARE(form.windowTitle(), QStringLiteral("Convert wave format"));
        QCOMPARE(form.size(), QSize(225, 89));
        QCOMPARE(form.Label1->text(), QStringLiteral("Format:"));
        QCOMPARE(form.Fmt->geometry(), QRect(8, 27, 209, 21));
        QCOMPARE(form.OK->geometry(), QRect(64, 56, 75, 25));
        QCOMPARE(form.Cancel->geometry(), QRect(144, 56, 75, 25));
        // Twenty PCM entries, from 8 kHz 8-bit mono to 48 kHz 16-bit stereo.
        QCOMPARE(form.Fmt->count(), 20);
        QCOMPARE(form.Fmt->itemText(0), QStringLiteral("PCM 8.000 kHz, 8 Bit, Mono"));
        QCOMPARE(form.Fmt->itemText(19), QStringLiteral("PCM 48.000 kHz, 16 Bit, Stereo"));
        QVERIFY(!form.Fmt->isEditable());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect work = form.screen()->availableGeometry();
        // The form places itself 150 pixels from the right and 50 from the bottom of the screen's
        // work area; with a 1920x1040 work area at the origin, it opens at (1545, 901).
        QCOMPARE(form.pos(), QPoint(work.left() + work.width() - 225 - 150,
                                    work.top() + work.height() - 89 - 50));
        QTest::keyClick(&form, Qt::Key_Escape);
        // Esc rejects the form.
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    // The progress window keeps CancelSave: cleared on show and hide, set by Cancel and Esc,
    // which leave it up; the main window takes no input while it shows.
    void progressWindow() {
        TSaveForm& form = *m_save->SaveForm();
        QCOMPARE(form.windowTitle(), QStringLiteral("Saving..."));
        QCOMPARE(form.size(), QSize(417, 137));
        QCOMPARE(form.Ani->geometry(), QRect(8, 8, 400, 84));
        QCOMPARE(form.Progress->geometry(), QRect(8, 112, 321, 17));
        QCOMPARE(form.Cancel->geometry(), QRect(336, 104, 75, 25));
        QCOMPARE(form.Cancel->text(), QStringLiteral("Cancel"));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        // The same sequence runs twice, cancelling first with the button and then with Esc.
        for (const bool byKey : {false, true}) {
            // The flag and progress are set beforehand so that the show can be seen to clear them.
            m_cancelSave = true;
            form.Progress->setMaximum(10);
            form.Progress->setValue(7);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(!m_cancelSave);
            QCOMPARE(form.Progress->value(), 0);
            // The main window takes no input while the progress window shows.
            QVERIFY(!m_main->isEnabled());
            // Activate() is expected to return true while the window shows and false after it
            // hides.
            QVERIFY(form.Ani->Activate());
            form.SetProgress(4);
            QCOMPARE(form.Progress->value(), 4);
            if (byKey)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                QTest::mouseClick(form.Cancel, Qt::LeftButton);
            // Cancel or Esc sets the flag, but the window stays up until it is hidden.
            QVERIFY(m_cancelSave);
            QVERIFY(form.isVisible());
            form.hide();
            // Hiding clears the flag and enables the main window again.
            QVERIFY(!m_cancelSave);
            QVERIFY(m_main->isEnabled());
            QVERIFY(!form.Ani->Activate());
        }
    }
};

// QTEST_MAIN provides main, which creates the application object the widgets need and runs every
// slot.
QTEST_MAIN(ManagerSaveTest)

#include "ManagerSaveTest.moc"
