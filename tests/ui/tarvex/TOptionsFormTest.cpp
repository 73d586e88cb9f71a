// The capture program's options dialog, offscreen: its tabs and their pictures, the opening tab,
// the enabling and linking of the boxes, the speed label, the shortcut capture, the browse
// buttons through the prompts, the checks of OK, what OK writes and what Cancel leaves, and the
// camera window's side: the shutter hint and tray item after OK, the shutter doing nothing while
// the dialog is open, and the dialog opening by itself when the auto-save directories failed.

#include "tarvex/TOptionsForm.h"
#include "appshell/Prompts.h"
#include "capture/CaptureEngine.h"
#include "tarvex/TMainForm.h"
#include "tarvex/TarvexApplication.h"

#include "core/settings/RegFileStore.h"
#include "widgets/AutoSavePage.h"
#include "widgets/ColorBox.h"
#include "widgets/ShortcutEdit.h"
#include "widgets/TImageButton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

using namespace tvx;

namespace {

// Records the messages and answers the choosers from lists (cancelled when a list is empty).
class ScriptedPrompts : public Prompts {
public:
    // Records the text so tests can compare the exact messages shown, in order.
    void message(const QString& text, Icon) override { messages << text; }
    // Records the text like message() and always answers No, so no question shown during a test
    // ever confirms anything.
    Answer question(const QString& text, Icon) override {
        messages << text;
        return Answer::No;
    }
    // Logs the request as "fileName|filter", so a test can check which file and filter the chooser
    // opened with, then hands out the next scripted answer.
    std::optional<QString> chooseFile(const QString& fileName, const QString& filter) override {
        asked << fileName + QLatin1Char('|') + filter;
        return next();
    }
    std::optional<QString> chooseDirectory(const QString& instruction,
                                           const QString& directory) override {
        // Logs "instruction|directory" the same way; file and directory choosers draw from the one
        // shared `choices` queue.
        asked << instruction + QLatin1Char('|') + directory;
        return next();
    }

    QStringList messages;
    QStringList asked;
    // Answers are consumed front first, one per chooser call; a nullopt entry stands for a
    // cancelled chooser.
    std::deque<std::optional<QString>> choices;

private:
    // An exhausted queue also yields nullopt, so any chooser beyond the script reads as cancelled
    // rather than failing.
    std::optional<QString> next() {
        if (choices.empty()) return std::nullopt;
        auto choice = choices.front();
        choices.pop_front();
        return choice;
    }
};

// Settings keep directories with a trailing slash, so "/tmp/x/photo" becomes "/tmp/x/photo/"
// before it is compared or stored.
std::string withSlash(const QString& path) {
    return (path + QLatin1Char('/')).toStdString();
}

// An unreadable or absent file yields the marker "(missing)", so a before/after comparison still
// holds when the store file was never written.
QByteArray contentOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Runs `whileOpen` once the dialog's own event loop runs, then opens it with `open`.
int withDialog(const std::function<int()>& open, const std::function<void()>& whileOpen) {
    // The zero-delay timer fires only once an event loop runs, which is the modal dialog's own
    // loop; `whileOpen` must close the dialog, or `open()` never returns.
    QTimer::singleShot(0, whileOpen);
    return open();
}

} // namespace

// Each test starts from fresh temporary files, prompts, store and settings built by init(); the
// form takes `m_settings` and writes into it on OK.
class TOptionsFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<RegFileStore> m_store;
    TarvexSettings m_settings;
    std::unique_ptr<TOptionsForm> m_form;

    // Every path lives in the per-test temporary directory, so no test touches the user's real
    // files.
    QString path(const char* name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    QString storeFile() const { return path("config/Tvx3.reg"); }

    // Replaces any previous form; the form gets the test's prompts and store by pointer, so those
    // must outlive it.
    TOptionsForm& makeForm() {
        TOptionsForm::Environment env;
        env.prompts = m_prompts.get();
        env.store = m_store.get();
        env.programFile = path("bin/Tarvex").toStdString();
        m_form = std::make_unique<TOptionsForm>(m_settings, env);
        return *m_form;
    }

private slots:
    // The auto-save directories are only named here, not created; whether OK creates them is what
    // okWritesTheFile checks.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_store = std::make_unique<RegFileStore>(storeFile().toStdString(),
                                                 path("autostart/tvx3.desktop").toStdString());
        m_settings = TarvexSettings::Defaults(withSlash(path("bin")));
        m_settings.AutoSave.PhotoPath = withSlash(path("photo"));
        m_settings.AutoSave.VideoPath = withSlash(path("video"));
        m_settings.AutoSave.AudioPath = withSlash(path("audio"));
        // An empty click.wav is enough for the sound file to exist, so OK raises "Sound file not
        // found." only when a test clears the field.
        QFile sound(path("click.wav"));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        m_settings.SoundFile = path("click.wav").toStdString();
    }
    // The form goes first because it holds pointers to the store; the directory goes last, which
    // deletes every file the test wrote.
    void cleanup() {
        m_form.reset();
        m_store.reset();
        m_dir.reset();
    }

    void tabsAndButtons() {
        TOptionsForm& form = makeForm();
        QCOMPARE(form.windowTitle(), QStringLiteral("Tarvex Options"));
        QStringList tabs;
        for (int i = 0; i < form.PageControl->count(); ++i)
            tabs << form.PageControl->tabText(i);
        // Tests use `int(OptionsTab::...)` as tab indices, so this order must match the enum.
        QCOMPARE(tabs, (QStringList{"Program", "Photo", "Video", "Audio", "Auto Save"}));
        // Every tab shows its own 16 x 16 picture from the compiled-in resources.
        QCOMPARE(form.PageControl->iconSize(), QSize(16, 16));
        QList<QImage> pictures;
        for (int i = 0; i < form.PageControl->count(); ++i) {
            const QIcon icon = form.PageControl->tabIcon(i);
            QVERIFY2(!icon.isNull(), qPrintable(form.PageControl->tabText(i)));
            QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
            pictures << icon.pixmap(16, 16).toImage();
        }
        // Pairwise comparison: with five tabs this checks 10 pairs of pictures.
        for (int i = 0; i < pictures.size(); ++i)
            for (int j = i + 1; j < pictures.size(); ++j)
                QVERIFY2(pictures[i] != pictures[j], "two tabs show the same picture");
        QVERIFY(form.OK->isDefault());
        QCOMPARE(form.minimumSize(), QSize(400, 300));
        QCOMPARE(form.AudioFormat->count(), 20);
        QCOMPARE(form.AudioFormat->itemText(0), QStringLiteral("PCM 8.000 kHz, 8 Bit, Mono"));
        QCOMPARE(form.ProCapCol->count(), 20);
        QCOMPARE(form.ProCapCol->itemText(9), QStringLiteral("Red"));
        // Anchors: a larger dialog keeps OK and Cancel in its bottom right corner.
        form.show();
        form.resize(600, 400);
        // Anchored to the bottom right, Cancel keeps its distance from that corner: designed at
        // 401 x 307 with its corner at (386, 264), a 600 x 400 dialog puts it at (585, 357).
        QCOMPARE(form.Cancel->geometry().bottomRight(), QPoint(600 - 401 + 386, 400 - 307 + 264));
    }

    // The controls stand at fixed places; a caption on the row of its field must end before the
    // field starts, whatever the desktop's font makes of its width.
    void captionsNeverRunIntoTheirFields() {
        TOptionsForm& form = makeForm();
        const QList<QLabel*> labels = form.findChildren<QLabel*>();
        int checked = 0;
        for (const QLabel* caption : labels) {
            const QWidget* field = caption->buddy();
            // Captions without a buddy, or laid out in another parent, are skipped because their
            // geometries share no coordinate system.
            if (!field || field->parentWidget() != caption->parentWidget()) continue;
            const QRect a = caption->geometry(), b = field->geometry();
            // Only a field that overlaps the caption vertically and does not start left of it
            // counts as being on the caption's row.
            if (a.bottom() < b.top() || b.bottom() < a.top() || b.left() < a.left()) continue;
            ++checked;
            QVERIFY2(a.right() < b.left(), qPrintable(caption->text()));
            QVERIFY2(b.right() < caption->parentWidget()->width(), qPrintable(caption->text()));
        }
        // Requiring at least three checked pairs keeps the test from passing when no caption
        // matches at all.
        QVERIFY(checked >= 3);
    }

    void opensOnProgramTabUnlessATabIsAsked() {
        TOptionsForm& form = makeForm();
        // Leaving the Audio tab selected beforehand shows that a plain showOptions() switches back
        // to Program.
        form.PageControl->setCurrentIndex(int(OptionsTab::Audio));
        OptionsTab seen = OptionsTab::Audio;
        withDialog([&] { return form.showOptions(); },
                   [&] {
                       seen = form.currentTab();
                       // Switching to Video during the first showing must not carry over; the
                       // second showing reaches Video only because it is asked for.
                       form.PageControl->setCurrentIndex(int(OptionsTab::Video));
                       form.Cancel->click();
                   });
        QCOMPARE(seen, OptionsTab::Program);
        const int result = withDialog([&] { return form.ShowOptionsOnTab(OptionsTab::Video); },
                                      [&] {
                                          seen = form.currentTab();
                                          form.Cancel->click();
                                      });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(seen, OptionsTab::Video);
        // The requested tab applies to one showing only; the flag is cleared again after it.
        QVERIFY(!form.KeepOptionsTab); // one showing only
    }

    void enablingAndLinking() {
        // Both start off, so the colour list starts enabled and the "cursor not" box starts
        // greyed.
        m_settings.FlashCaptureRect = false;
        m_settings.DrawCursorVideo = false;
        TOptionsForm& form = makeForm();
        withDialog([&] { return form.showOptions(); },
                   [&] {
                       // As loaded.
                       QVERIFY(form.ProCapCol->isEnabled());
                       QVERIFY(form.ProLbl->isEnabled());
                       QVERIFY(!form.VideoCurNot->isEnabled());
                       QVERIFY(form.PhotoSoundFile->isEnabled());
                       // As clicked.
                       form.ProFlashRect->click();
                       QVERIFY(!form.ProCapCol->isEnabled());
                       form.PhotoSound->click();
                       QVERIFY(!form.PhotoSoundFile->isEnabled());
                       QVERIFY(!form.PhotoSoundBrows->isEnabled());
                       form.VideoCursor->click();
                       QVERIFY(form.VideoCurNot->isEnabled());
                       // "Record Audio" off greys both AVI boxes and keeps them checked.
                       form.AudioRecord->click();
                       QVERIFY(!form.VideoAVIWAV->isEnabled());
                       QVERIFY(!form.AudioAVIWAV->isEnabled());
                       QVERIFY(form.VideoAVIWAV->isChecked());
                       QVERIFY(form.AudioAVIWAV->isChecked());
                       // With recording back on, the two AVI boxes stay linked: unchecking the
                       // video one unchecks the audio one, and checking the audio one checks the
                       // video one.
                       form.AudioRecord->click();
                       form.VideoAVIWAV->click();
                       QVERIFY(!form.AudioAVIWAV->isChecked());
                       form.AudioAVIWAV->click();
                       QVERIFY(form.VideoAVIWAV->isChecked());
                       form.Cancel->click();
                   });
    }

    void numberEditsKeepTheirRange() {
        TOptionsForm& form = makeForm();
        form.VideoFrameRate->setValue(5000);
        // 5000 is above the spin box's maximum and is clamped to 1000.
        QCOMPARE(form.VideoFrameRate->value(), 1000);
        // The label shows 100 / value frames per second: 1000 gives 0.1, and 3 gives 33.3.
        QCOMPARE(form.VideoSpeed->text(), QStringLiteral("Video Speed: 0.1 Frames per Second"));
        form.VideoFrameRate->setValue(3);
        QCOMPARE(form.VideoSpeed->text(), QStringLiteral("Video Speed: 33.3 Frames per Second"));
        form.ProHideDelay->setValue(1);
        // 1 is below the hide delay's minimum of 10.
        QCOMPARE(form.ProHideDelay->value(), 10);
        form.AutoSave->AutoSaveNumber->setValue(0);
        QCOMPARE(form.AutoSave->AutoSaveNumber->value(), 1);
        form.AutoSave->AutoSaveNumber->setValue(1000);
        QCOMPARE(form.AutoSave->AutoSaveNumber->text(), QStringLiteral("1000")); // no separator
    }

    // Each row gives one key press with modifiers and the text the shortcut edit then shows.
    void shortcutCapture_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ctrl alt z")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier) << "Ctrl + Alt + Z";
        // Space alone clears the shortcut, shown as "(none)".
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << "(none)";
        QTest::newRow("ctrl alone") << int(Qt::Key_Control) << 0 << "Ctrl";
        QTest::newRow("ctrl then alt")
            << int(Qt::Key_Alt) << int(Qt::ControlModifier) << "Ctrl + Alt";
        QTest::newRow("shift f12") << int(Qt::Key_F12) << int(Qt::ShiftModifier) << "Shift + F12";
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << "7";
        // F13 is not accepted as a shortcut key, so only the held modifier remains.
        QTest::newRow("f13 is no shortcut key")
            << int(Qt::Key_F13) << int(Qt::AltModifier) << "Alt";
    }
    void shortcutCapture() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);
        TOptionsForm& form = makeForm();
        // keyClick sends the press and release straight to the shortcut edit, without the dialog
        // being shown.
        QTest::keyClick(form.ShutShort, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.ShutShort->text(), shown);
    }

    void browseButtonsGoThroughThePrompts() {
        TOptionsForm& form = makeForm();
        withDialog([&] { return form.showOptions(); },
                   [&] {
                       // Scripted in click order: the sound chooser gets other.wav, the photo
                       // directory chooser is cancelled, the audio one gets "new".
                       m_prompts->choices = {path("other.wav"), std::nullopt, path("new")};
                       form.PhotoSoundBrows->click();
                       form.AutoSave->AutoSavePhotoBrows->click(); // cancelled
                       form.AutoSave->AutoSaveAudioBrows->click();
                       form.Cancel->click();
                   });
        // Each chooser opens on the field's current value: the sound file with the WAV filter, and
        // each directory with its instruction and the slash-terminated path.
        QCOMPARE(m_prompts->asked, (QStringList{path("click.wav") + "|WAV Audio (*.wav)",
                                                "Choose Photo Path|" + path("photo") + "/",
                                                "Choose Audio Path|" + path("audio") + "/"}));
        QCOMPARE(form.PhotoSoundFile->text(), path("other.wav"));
        // A cancelled chooser leaves the field as it was.
        QCOMPARE(form.AutoSave->AutoSavePhotoPath->text(), path("photo") + "/");
        // The chosen directory is entered as returned, without a trailing slash added.
        QCOMPARE(form.AutoSave->AutoSaveAudioPath->text(), path("new"));
    }

    void okWritesTheFile() {
        TOptionsForm& form = makeForm();
        const int result = withDialog([&] { return form.showOptions(); },
                                      [&] {
                                          form.ProStartUp->click();
                                          // A frame-rate value of 1000 is stored as VideoTimer
                                          // 10000, ten times the spin box value.
                                          form.VideoFrameRate->setValue(1000);
                                          QTest::keyClick(form.ShutShort, Qt::Key_Space);
                                          // Given without a trailing slash, the path is stored
                                          // with one and the directory is created on OK.
                                          form.AutoSave->AutoSaveVideoPath->setText(path("clips"));
                                          form.OK->click();
                                      });
        QCOMPARE(result, int(QDialog::Accepted));
        // No message means every check of OK passed.
        QVERIFY(m_prompts->messages.isEmpty());
        QCOMPARE(m_settings.VideoTimer, 10000u);
        QCOMPARE(m_settings.ShutterShortcutKey, std::string("(none)"));
        QCOMPARE(m_settings.AutoSave.VideoPath, withSlash(path("clips")));
        QVERIFY(QDir(path("clips")).exists());
        // Ticking start-up was off by default, so after OK the autostart entry exists.
        QVERIFY(m_store->runEntryExists());
        // Reading the file back shows OK wrote the store itself, not only the settings in memory.
        const auto key = m_store->readKey();
        QVERIFY(key);
        QCOMPARE(key->value("VideoTimer")->asDWord(), 10000u);
        QCOMPARE(key->value("ShutterShortcutKey")->asText(), std::string("(none)"));
        QCOMPARE(key->value("VideoPath")->asText(), withSlash(path("clips")));
    }

    void colourNotInTheListIsKept_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("choice"); // item index chosen, -1 for none
        QTest::addColumn<int>("kept");
        // 0x123456 is not among the list's colours; leaving the list alone keeps it, while
        // choosing item 12 replaces it with that item's 0xFF0000.
        QTest::newRow("custom colour untouched") << 0x123456 << -1 << 0x123456;
        QTest::newRow("custom colour replaced") << 0x123456 << 12 << 0xFF0000;
        QTest::newRow("listed colour") << 0x00FF00 << -1 << 0x00FF00;
    }
    void colourNotInTheListIsKept() {
        QFETCH(int, stored);
        QFETCH(int, choice);
        QFETCH(int, kept);
        // Set before the form is built, so the form loads this colour.
        m_settings.CaptureRectColor = stored;
        TOptionsForm& form = makeForm();
        withDialog([&] { return form.showOptions(); },
                   [&] {
                       if (choice >= 0) form.ProCapCol->setCurrentIndex(choice);
                       form.OK->click();
                   });
        QCOMPARE(m_settings.CaptureRectColor, kept);
    }

    void failedChecksKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("photo") << "Could not create Photo Path.";
        QTest::newRow("video") << "Could not create Video Path.";
        QTest::newRow("audio") << "Could not create Audio Path.";
        QTest::newRow("sound") << "Sound file not found.";
    }
    void failedChecksKeepTheDialogOpen() {
        QFETCH(QString, message);
        // A plain file named "file" makes "file/sub" impossible to create, which breaks whichever
        // directory check a row targets.
        QFile blocker(path("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        TOptionsForm& form = makeForm();
        // Read after the form is built; it may be "(missing)" when nothing has been written yet.
        const QByteArray before = contentOf(storeFile());
        bool stillOpen = false;
        withDialog([&] { return form.showOptions(); },
                   [&] {
                       AutoSavePage* page = form.AutoSave;
                       const QString bad = path("file") + "/sub";
                       if (message.contains("Photo")) page->AutoSavePhotoPath->setText(bad);
                       if (message.contains("Video")) page->AutoSaveVideoPath->setText(bad);
                       if (message.contains("Audio")) page->AutoSaveAudioPath->setText(bad);
                       // An empty sound file name fails the sound check.
                       if (message.contains("Sound")) form.PhotoSoundFile->clear();
                       // Had OK gone through, VideoTimer would become 5000; it staying at 100
                       // shows that nothing was applied.
                       form.VideoFrameRate->setValue(500);
                       form.OK->click();
                       // Sampled right after OK, before Cancel closes the dialog.
                       stillOpen = form.isVisible();
                       form.Cancel->click();
                   });
        QVERIFY(stillOpen);
        // Exactly one message: only the broken check is reported.
        QCOMPARE(m_prompts->messages, QStringList{message});
        QCOMPARE(m_settings.VideoTimer, 100u);
        QCOMPARE(contentOf(storeFile()), before);
    }

    void cancelChangesNothing() {
        TOptionsForm& form = makeForm();
        // Writing the store first gives a real file to compare against, with the autostart entry
        // off.
        QVERIFY(m_settings.WriteOptions(*m_store, false, "/x/Tarvex"));
        const QByteArray before = contentOf(storeFile());
        // Snapshot of the in-memory settings, with autostart off, to compare against after Cancel.
        const OptionsValues loaded = OptionsValues::Load(m_settings, false);
        withDialog([&] { return form.showOptions(); },
                   [&] {
                       for (QCheckBox* box : form.findChildren<QCheckBox*>())
                           box->click();
                       for (QSpinBox* edit : form.findChildren<QSpinBox*>())
                           edit->setValue(77);
                       for (QComboBox* list : form.findChildren<QComboBox*>())
                           list->setCurrentIndex(1);
                       for (QLineEdit* edit : form.findChildren<QLineEdit*>())
                           if (!qobject_cast<QSpinBox*>(edit->parent()))
                               edit->setText("/elsewhere");
                       // Shows the edits reached the controls, so the later equality proves that
                       // Cancel discarded them.
                       QVERIFY(!(form.values() == loaded));
                       // Escape rejects the dialog just as Cancel does.
                       QTest::keyClick(&form, Qt::Key_Escape);
                   });
        // Reloading with the store's real autostart state shows that neither the settings nor the
        // autostart entry changed.
        QCOMPARE(OptionsValues::Load(m_settings, m_store->runEntryExists()), loaded);
        QCOMPARE(contentOf(storeFile()), before);
        QVERIFY(!QDir(QStringLiteral("/elsewhere")).exists());
        // The next opening shows the values in memory again.
        withDialog([&] { return form.showOptions(); }, [&] { form.Cancel->click(); });
        // Reopening loads the controls from the settings again, discarding the earlier edits.
        QCOMPARE(form.values(), loaded);
    }
};

// The camera window's side of the dialog.
class TOptionsFormCameraTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by every test in this class; tests that compare messages clear it first.
    ScriptedPrompts m_prompts;
    std::unique_ptr<RegFileStore> m_store;
    CaptureEngine m_engine;

    // A camera window over a fresh store; its temporary directory is `tempDir`, or a fresh one.
    std::unique_ptr<TMainForm> makeForm(const QString& tempDir = {}) {
        // Each call replaces the directory and store, so a window must not be kept across calls.
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<RegFileStore>(
            m_dir->filePath(QStringLiteral("config/Tvx3.reg")).toStdString(),
            m_dir->filePath(QStringLiteral("config/tvx3.desktop")).toStdString());
        QDir(m_dir->path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir->path()).mkpath(QStringLiteral("cache"));
        // An empty bin/takephoto1.wav gives the default photo sound a file to find.
        QFile(m_dir->filePath(QStringLiteral("bin/takephoto1.wav"))).open(QIODevice::WriteOnly);
        TMainForm::Environment env;
        env.prompts = &m_prompts;
        env.store = m_store.get();
        env.engine = &m_engine;
        env.programDirectory = withSlash(m_dir->filePath(QStringLiteral("bin")));
        // An empty argument selects the fresh cache directory; a given one replaces it.
        env.tempDir =
            withSlash(tempDir.isEmpty() ? m_dir->filePath(QStringLiteral("cache")) : tempDir);
        return std::make_unique<TMainForm>(env);
    }

private slots:
    void okAppliesHintTrayItemAndTimersAtOnce() {
        auto form = makeForm();
        bool shutterIgnored = false;
        withDialog(
            [&] {
                // OptionsButtonClick returns only once the dialog closes; the 0 merely fits
                // withDialog's signature.
                form->OptionsButtonClick();
                return 0;
            },
            [&] {
                // While the dialog is open the shutter does nothing.
                form->ShutButtonClick(ShutterSender::Button);
                // The shutter pressed while the dialog is open must not start a capture, so Busy
                // stays false.
                shutterIgnored = !form->state().Busy;
                QTest::keyClick(form->OptionsForm->ShutShort, Qt::Key_Space);
                // 150 becomes a PhotoTimer of 1500 ms, ten times the spin box value.
                form->OptionsForm->PhotoTimer->setValue(150);
                form->OptionsForm->OK->click();
            });
        QVERIFY(shutterIgnored);
        // With the shortcut cleared to "(none)", the hint and tray item show no key.
        QCOMPARE(form->ShutButton->toolTip(), QStringLiteral("Shutter Button"));
        QCOMPARE(form->akePhoto1->text(), QStringLiteral("Take Photo"));
        QCOMPARE(form->state().Settings.PhotoTimer, 1500u);
        // The window's timer takes the new interval as soon as OK is pressed, without a restart.
        QCOMPARE(form->Timer->interval(), 1500);
        QVERIFY(!form->OptionsForm->isVisible());
    }

    void opensOnAutoSaveTabWhenTheDirectoriesFailed() {
        // The temporary directory lies under a file: no auto-save directory can exist.
        QTemporaryDir scratch;
        QFile blocker(scratch.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The shared prompts may hold messages from earlier tests.
        m_prompts.messages.clear();
        bool opened = false;
        OptionsTab tab = OptionsTab::Program;
        auto form = makeForm(scratch.filePath(QStringLiteral("file")));
        // The constructor only shows the message; the dialog opens later, from the event loop.
        QCOMPARE(m_prompts.messages,
                 QStringList{QStringLiteral(
                     "Could not create autosave directories.\r\nChange them from options "
                     "dialog before anything.")});
        // The timer fires inside the dialog's modal loop; Cancel closes it, which lets QTRY_VERIFY
        // see `opened` and finish.
        QTimer::singleShot(50, [&] {
            opened = form->OptionsForm->isVisible();
            tab = form->OptionsForm->currentTab();
            form->OptionsForm->Cancel->click();
        });
        QTRY_VERIFY(opened);
        QCOMPARE(tab, OptionsTab::AutoSave);
    }
};

int main(int argc, char** argv) {
    // The application object must exist before any widget is created.
    TarvexApplication app(argc, argv);
    int status = 0;
    {
        TOptionsFormTest test;
        // Each suite runs in its own scope, so its objects are destroyed before the next suite;
        // OR-ing the failure counts makes the status nonzero if either suite failed.
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TOptionsFormCameraTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "TOptionsFormTest.moc"
