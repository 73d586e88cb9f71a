// The camera window: start-up and exit values, the capture scale, the target type, the camera
// mode, the shutter's cases, the tray's captions and hints, the clipboard, the error handler.
// Message boxes are answered through the prompts; settings go to a real store in a scratch
// directory; photos are grabbed from a private X display.

#include "tarvex/TMainForm.h"
#include "appshell/Prompts.h"
#include "capture/CaptureEngine.h"
#include "tarvex/NotificationIcon.h"
#include "tarvex/TarvexApplication.h"

#include "core/settings/RegFileStore.h"
#include "core/text/StepTrace.h"
#include "widgets/ClickLabel.h"
#include "widgets/ClipboardPicture.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"
#include "widgets/TImageButton.h"
#include "widgets/TXoltShadowButton.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

using namespace tvx;

// These declarations let Rect and Point be QTest data columns, as
// refusedPhotoSaysWhyAndSavesNothing_data needs.
Q_DECLARE_METATYPE(tvx::Rect)
Q_DECLARE_METATYPE(tvx::Point)

namespace {

// Records what the program would show and answers its questions from a list (No when the list
// is empty).
class ScriptedPrompts : public Prompts {
public:
    // One entry per message or question, in the order shown; question tells which of the two
    // Prompts calls produced it.
    struct Shown {
        QString text;
        Icon icon;
        bool question;
    };

    void message(const QString& text, Icon icon) override { shown.push_back({text, icon, false}); }
    // A question is recorded before it is answered; answers are taken front first, and once the
    // queue is empty every question gets No, so a test that queues nothing declines all of them.
    Answer question(const QString& text, Icon icon) override {
        shown.push_back({text, icon, true});
        if (answers.empty()) return Answer::No;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Shown> shown;
    std::deque<Answer> answers;
};

// The window's environment takes directories as strings ending in a slash, which
// QTemporaryDir::filePath does not give.
std::string withSlash(const QString& path) {
    return (path + QLatin1Char('/')).toStdString();
}

QImage resourcePicture(int id) {
    // Resource pictures are converted to RGB32 so they compare equal to pictures read back from
    // widgets whatever format the stored file has.
    return QImage(QStringLiteral(":/tarvex/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

// Every value of the start-up read up to CaptureProTop (the reading stops at the first missing
// number), as the options dialog stores them.
void storeEveryValue(RegistryKey& key) {
    // All values up to CaptureProTop are written, since the reading stops at the first missing
    // number and a later value would otherwise be ignored.
    const std::pair<const char*, std::uint32_t> numbers[] = {
        {"AutoSavePriod", 1},    {"AutoSaveNumber", 1},  {"StartMinimized", 0},
        {"HideDelay", 100},      {"DrawCursorPhoto", 0}, {"PhotoTimer", 0},
        {"PlaySound", 0},        {"SmoothContractI", 1}, {"DrawCursorVideo", 1},
        {"AVIWAV", 1},           {"VideoTimer", 100},    {"ClickNotify", 0},
        {"SmoothContractV", 1},  {"VideoProc", 0},       {"RecordAudio", 0},
        {"CaptureProLeft", 319}, {"CaptureProTop", 240}};
    // The numbers go in as DWORD values; the two text values are set after them.
    for (const auto& [name, number] : numbers)
        key.setValue(name, RegistryValue::dword(number));
    key.setValue("SoundFile", RegistryValue::text(""));
    key.setValue("ShutterShortcutKey", RegistryValue::text("Ctrl + Alt + Z"));
}

// The hint that a control shows when the pointer rests on it, as painted.
QImage hintOf(QWidget* control) {
    // A ToolTip help event at 2,2 in the control's coordinates, with its global position, makes
    // the control show its hint as a resting pointer would.
    const QPoint at(2, 2);
    QHelpEvent rest(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &rest);
    QWidget* tip = nullptr;
    // The hint is a visible top-level QTipLabel; if more than one matches, the last in the list
    // wins.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible()) tip = window;
    if (!tip) return {};
    // The tip is grabbed as painted and then hidden, so the next call starts with no tip on
    // screen; an empty image means none appeared.
    const QImage look = tip->grab().toImage();
    tip->hide();
    return look;
}

} // namespace

// init gives each slot new prompts and a new engine; makeForm creates the temporary directory and
// store only once per test and reuses them, so a second window in the same test reads what the
// first one wrote; cleanup destroys the window before the engine and store it uses.
class TMainFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<RegFileStore> m_store;
    std::unique_ptr<CaptureEngine> m_engine;
    std::unique_ptr<TMainForm> m_form;
    // Read through the lambda at each call, so a test can take the notification area away after
    // the window exists.
    bool m_trayAvailable = true;

    // A fresh window over a fresh store; `values` go into the store first.
    TMainForm& makeForm(const std::function<void(RegistryKey&)>& values = {}) {
        // Any earlier window is destroyed before the new one is built, so only one window uses the
        // store at a time.
        m_form.reset();
        if (!m_dir) {
            m_dir = std::make_unique<QTemporaryDir>();
            m_store = std::make_unique<RegFileStore>(
                m_dir->filePath(QStringLiteral("config/Tvx3.reg")).toStdString(),
                m_dir->filePath(QStringLiteral("config/tvx3.desktop")).toStdString());
        }
        // writeKey gets a function that fills the key; a failed write ends the whole run with
        // qFatal rather than failing one slot.
        if (values && !m_store->writeKey(values)) qFatal("the settings store took no values");
        QDir(m_dir->path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir->path()).mkpath(QStringLiteral("cache"));
        TMainForm::Environment env;
        env.prompts = m_prompts.get();
        env.store = m_store.get();
        env.engine = m_engine.get();
        env.programDirectory = withSlash(m_dir->filePath(QStringLiteral("bin")));
        env.tempDir = withSlash(m_dir->filePath(QStringLiteral("cache")));
        env.newShell = true;
        env.trayAvailable = [this] { return m_trayAvailable; };
        m_form = std::make_unique<TMainForm>(env);
        return *m_form;
    }

    TMainForm& shownForm(const std::function<void(RegistryKey&)>& values = {}) {
        TMainForm& form = makeForm(values);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            QTest::qFail("the camera window was not shown", __FILE__, __LINE__);
        return form;
    }

private slots:
    void init() {
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_engine = std::make_unique<CaptureEngine>();
        m_trayAvailable = true;
    }
    void cleanup() {
        m_form.reset();
        m_engine.reset();
        m_store.reset();
        m_dir.reset();
    }

    // With an empty store the window uses its defaults, which the checks below list one by one.
    void firstStartUsesDefaults() {
        TMainForm& form = makeForm();
        QCOMPARE(form.windowTitle(), QStringLiteral("Tarvex3"));
        // 319,240 is the same default place the options' CaptureProLeft and CaptureProTop carry in
        // storeEveryValue.
        QCOMPARE(form.pos(), QPoint(319, 240));
        QCOMPARE(form.size(), QSize(341, 244));
        QCOMPARE(form.ZoomLbl->text(), QStringLiteral("1 X"));
        QCOMPARE(form.ShutButton->toolTip(), QStringLiteral("Shutter Button (Ctrl + Alt + Z)"));
        QCOMPARE(form.akePhoto1->text(), QStringLiteral("Take Photo\tCtrl+Alt+Z"));
        QCOMPARE(form.TrayPopup->defaultAction(), form.akePhoto1);
        QCOMPARE(form.TrayIcon->Hint(), QStringLiteral("Tarvex v.3.0\r\nClick to capture."));
        QVERIFY(!form.TrayIcon->CycleIcons());
        // Target type 1 is the default, so the dial shows resource picture 5001 (5000 plus the
        // type).
        QCOMPARE(form.CircleImg->Picture().convertToFormat(QImage::Format_RGB32),
                 resourcePicture(5001));
        // The three auto-save directories exist under the temporary directory.
        for (const char* sub : {"Photo", "Video", "Audio"})
            QVERIFY(QDir(m_dir->filePath(QStringLiteral("cache/XoltTvx3/") + QLatin1String(sub)))
                        .exists());
        // The sound file defaults to takephoto1.wav in the program directory given by the
        // environment.
        QCOMPARE(form.state().Settings.SoundFile,
                 withSlash(m_dir->filePath(QStringLiteral("bin"))) + "takephoto1.wav");
        QVERIFY(m_prompts->shown.empty());
        // Every command button wears its glyph: none of them looks like another.
        QVERIFY(form.SaveButton->composed() != form.CopyButton->composed());
        QVERIFY(form.OptionsButton->composed() != form.ManagerButton->composed());
    }

    void exitWritesWindowAndTargets() {
        TMainForm& form = makeForm();
        QSignalSpy closed(&form, &TMainForm::formClosed);
        form.move(40, 60);
        form.state().Settings.CaptureRect = Rect{1, 2, 300, 400};
        // makeForm never showed this window, so closing works on a hidden one.
        form.CloseButtonClick(); // also while hidden
        QCOMPARE(closed.count(), 1);
        const std::optional<RegistryKey> key = m_store->readKey();
        QVERIFY(key);
        // The window's position, not the capture rectangle, is what lands under CaptureProLeft and
        // CaptureProTop.
        QCOMPARE(key->value("CaptureProLeft")->asDWord(), 40u);
        QCOMPARE(key->value("CaptureProTop")->asDWord(), 60u);
        // The next start reads the targets back, but stops at the first missing number (the
        // options were never confirmed), so the window opens at its default place.
        TMainForm& again = makeForm();
        // The rectangle comes back from the store while the position falls back to the default,
        // because the stored numbers stop before the window's place.
        QCOMPARE(again.state().Settings.CaptureRect, (Rect{1, 2, 300, 400}));
        QCOMPARE(again.pos(), QPoint(319, 240));
    }

    // The window only applies the placement rule (tested on its own); here it does so with the
    // screen it finds: the offscreen platform's 800x800 one.
    void storedPlaceOffTheScreen_data() {
        // Rows map a stored place to where the 341 x 244 window lands on the 800 x 800 area:
        // 5000,3000 goes to 800 - 341 = 459 and 800 - 244 = 556; y 790 drops to 556 with x kept;
        // -300,-200 moves to 0,0; -50,100 stays, being mostly on screen.
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("on the screen") << QPoint(40, 60) << QPoint(40, 60);
        QTest::newRow("far off, from a larger screen") << QPoint(5000, 3000) << QPoint(459, 556);
        QTest::newRow("a sliver at the bottom") << QPoint(100, 790) << QPoint(100, 556);
        QTest::newRow("negative, mostly off") << QPoint(-300, -200) << QPoint(0, 0);
        QTest::newRow("a little off the left stays") << QPoint(-50, 100) << QPoint(-50, 100);
    }
    void storedPlaceOffTheScreen() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        // The expected rows hold only for an 800 x 800 available area, so this is checked first.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
        TMainForm& form = makeForm([&](RegistryKey& key) {
            storeEveryValue(key);
            key.setValue("CaptureProLeft", RegistryValue::dword(std::uint32_t(stored.x())));
            key.setValue("CaptureProTop", RegistryValue::dword(std::uint32_t(stored.y())));
        });
        // The setting keeps the stored number as read, even when the window is placed elsewhere.
        QCOMPARE(form.state().Settings.CaptureProLeft, stored.x());
        QCOMPARE(form.pos(), shown);
    }

    void storedShortcutText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("item");
        // "(none)" removes the shortcut from both the hint and the tray item; Ctrl + F5 appears in
        // the item as Ctrl+F5; modifiers with no key keep their hint text but give the item no
        // shortcut.
        QTest::newRow("none") << "(none)"
                              << "Shutter Button"
                              << "Take Photo";
        QTest::newRow("function key, not a digit") << "Ctrl + F5"
                                                   << "Shutter Button (Ctrl + F5)"
                                                   << "Take Photo\tCtrl+F5";
        QTest::newRow("modifiers alone") << "Ctrl + Alt"
                                         << "Shutter Button (Ctrl + Alt)"
                                         << "Take Photo";
    }
    void storedShortcutText() {
        QFETCH(QString, stored);
        QFETCH(QString, hint);
        QFETCH(QString, item);
        // Reading stops at the first missing number, so the values before it are stored too.
        TMainForm& form = makeForm([&](RegistryKey& key) {
            storeEveryValue(key);
            key.setValue("ShutterShortcutKey", RegistryValue::text(stored.toStdString()));
        });
        QCOMPARE(form.ShutButton->toolTip(), hint);
        QCOMPARE(form.akePhoto1->text(), item);
    }

    void captureScaleSteps_data() {
        // Each letter in keys is one input, applied in order to a fresh window at 1 X.
        QTest::addColumn<QString>("keys"); // i: F3, o: F4, c: a click on the label
        QTest::addColumn<QString>("label");
        // F3 and F4 skip 1 X on the way between 2 X and 1/2, and both stop at their limit after
        // eleven presses.
        QTest::newRow("F4 at 2 X gives 1/2") << "io"
                                             << "1/2";
        QTest::newRow("F3 at 1/2 gives 1 X") << "oi"
                                             << "1 X";
        QTest::newRow("F3 stops at 10 X") << "iiiiiiiiiii"
                                          << "10 X";
        QTest::newRow("F4 stops at 1/10") << "ooooooooooo"
                                          << "1/10";
        // The click rows imply clicks step upward and wrap from 10 X to 1/10: nine clicks reach 10
        // X, the tenth gives 1/10, eight more climb to 1/2, and the nineteenth is 1 X again.
        QTest::newRow("ten clicks: 1/10") << "cccccccccc"
                                          << "1/10";
        QTest::newRow("nineteen clicks: 1 X again") << QString(19, QLatin1Char('c')) << "1 X";
    }
    void captureScaleSteps() {
        QFETCH(QString, keys);
        QFETCH(QString, label);
        TMainForm& form = makeForm();
        for (QChar key : keys) {
            if (key == QLatin1Char('i')) form.ZoomInAct->trigger();
            if (key == QLatin1Char('o')) form.ZoomOutAct->trigger();
            if (key == QLatin1Char('c')) QTest::mouseClick(form.ZoomLbl, Qt::LeftButton);
        }
        QCOMPARE(form.ZoomLbl->text(), label);
        // The trace's last entry must be the one the last input records: 37 after a click, 50
        // after F3, 51 after F4.
        QCOMPARE(ProgramStepTrace().Steps().back(), keys.back() == QLatin1Char('c')   ? 37
                                                    : keys.back() == QLatin1Char('i') ? 50
                                                                                      : 51);
    }

    void scaleLabelPressedLook() {
        TMainForm& form = shownForm();
        // Only a left-button press shows the pressed look, and the release takes it away; a
        // right-button press shows nothing.
        QTest::mousePress(form.ZoomLbl, Qt::LeftButton);
        QVERIFY(form.ZoomDown->isVisible());
        QTest::mouseRelease(form.ZoomLbl, Qt::LeftButton);
        QVERIFY(!form.ZoomDown->isVisible());
        QTest::mousePress(form.ZoomLbl, Qt::RightButton);
        QVERIFY(!form.ZoomDown->isVisible());
        QTest::mouseRelease(form.ZoomLbl, Qt::RightButton);
    }

    void targetType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("byKey");
        // Each of the four types is chosen twice, once by its hot spot and once by its key, F5 to
        // F8 being F(type + 4).
        for (int type = 1; type <= 4; ++type) {
            QTest::addRow("type %d by its hot spot", type) << type << false;
            QTest::addRow("type %d by F%d", type, type + 4) << type << true;
        }
    }
    void targetType() {
        QFETCH(int, type);
        QFETCH(bool, byKey);
        TMainForm& form = makeForm();
        // Type 1 is first switched to 3, so choosing type 1 afterwards is a real change.
        if (type == 1) form.RectangleButtonClick(3); // start away from the desktop
        if (byKey) {
            QAction* actions[] = {form.DesktopAct, form.RectAct, form.CtrlAct, form.MouseAct};
            actions[type - 1]->trigger();
        } else {
            ClickLabel* spots[] = {form.DesktopButton, form.RectangleButton, form.ControlButton,
                                   form.MouseButton};
            QTest::mouseClick(spots[type - 1], Qt::LeftButton);
        }
        QCOMPARE(int(form.state().CaptureType), type);
        // The dial shows resource picture 5000 plus the type, e.g. 5003 for type 3.
        QCOMPARE(form.CircleImg->Picture().convertToFormat(QImage::Format_RGB32),
                 resourcePicture(5000 + type));
        // The dial's click, then the type's own operation (the frame and the notice follow).
        const int typeSteps[] = {14, 15, 35, 36};
        const auto steps = ProgramStepTrace().Steps();
        // The last 38 in the trace is found; with none, click stays at steps.size() and the
        // QVERIFY below fails instead of reading past the end.
        std::size_t click = steps.size();
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == 38) click = i;
        QVERIFY(click + 1 < steps.size());
        // The entry right after that click must be the chosen type's own entry from typeSteps.
        QCOMPARE(steps[click + 1], typeSteps[type - 1]);
    }

    void shortcutsOfTheWindow() {
        TMainForm& form = makeForm();
        const std::pair<QAction*, QKeySequence> keys[] = {
            {form.CloseAct, QKeySequence(QStringLiteral("Ctrl+X"))},
            {form.HideAct, QKeySequence(QStringLiteral("Ctrl+H"))},
            {form.HelpAct, QKeySequence(QStringLiteral("F1"))},
            {form.SaveAct, QKeySequence(QStringLiteral("Ctrl+S"))},
            {form.CopyAct, QKeySequence(QStringLiteral("Ctrl+C"))},
            {form.ManagerAct, QKeySequence(QStringLiteral("Ctrl+M"))},
            {form.OptionsAct, QKeySequence(QStringLiteral("Ctrl+O"))},
            {form.ModeAct, QKeySequence(QStringLiteral("F2"))},
            {form.ZoomInAct, QKeySequence(QStringLiteral("F3"))},
            {form.ZoomOutAct, QKeySequence(QStringLiteral("F4"))},
            {form.DesktopAct, QKeySequence(QStringLiteral("F5"))},
            {form.RectAct, QKeySequence(QStringLiteral("F6"))},
            {form.CtrlAct, QKeySequence(QStringLiteral("F7"))},
            {form.MouseAct, QKeySequence(QStringLiteral("F8"))},
        };
        for (const auto& [action, key] : keys) {
            QCOMPARE(action->shortcut(), key);
            // Each action is also added to the window itself, which is what lets its shortcut fire
            // from the window.
            QVERIFY(form.actions().contains(action));
        }
        // A real key press reaches its action.
        form.show();
        // The window must be active, since QTest key clicks go to the focused window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(form.ZoomLbl->text(), QStringLiteral("2 X"));
        QTest::keyClick(&form, Qt::Key_Escape);
        // Esc sets CancelSave even with no save running.
        QVERIFY(form.state().CancelSave);
    }

    void cameraMode() {
        TMainForm& form = shownForm();
        form.ModeAct->trigger();
        QVERIFY(form.state().VideoMode);
        // Video mode gives VideoBtn a pixmap and photo mode clears it, so its pixmap shows the
        // mode.
        QVERIFY(!form.VideoBtn->pixmap().isNull());
        QVERIFY(form.VideoDisplay->isVisible());
        QVERIFY(!form.DisplayPhoto->isVisible());
        QCOMPARE(form.akePhoto1->text(), QStringLiteral("Start Recording\tCtrl+Alt+Z"));
        QTest::mouseClick(form.VideoBtn, Qt::LeftButton);
        QVERIFY(!form.state().VideoMode);
        QVERIFY(form.VideoBtn->pixmap().isNull());
        QVERIFY(form.DisplayPhoto->isVisible());
        QCOMPARE(form.akePhoto1->text(), QStringLiteral("Take Photo\tCtrl+Alt+Z"));
        // Blocked while a capture runs.
        form.state().Busy = true;
        form.VideoBtnClick();
        QVERIFY(!form.state().VideoMode);
        QCOMPARE(ProgramStepTrace().Steps().back(), 29);
    }

    void photoTimingAndCancel() {
        TMainForm& form = shownForm();
        // A 3000 ms interval keeps the timed photo from being taken while the test runs.
        form.Timer->setInterval(3000);
        form.ShutButtonClick(ShutterSender::Button);
        QVERIFY(form.state().Busy);
        // WasVisible records that the window was shown when the timing began, so Cancel Timing can
        // show it again; the tray-menu case below starts hidden and stays hidden.
        QVERIFY(form.state().WasVisible);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.akePhoto1->isVisible());
        QVERIFY(form.Timer->isActive());
        QVERIFY(form.TrayIcon->CycleIcons());
        // A cycle step shows the clock and counts the seconds.
        form.TrayIcon->cycleStep();
        QCOMPARE(form.TrayIcon->IconIndex(), 1);
        QCOMPARE(form.TrayIcon->Hint(), QStringLiteral("Capture Timer\r\n0 seconds of 3 seconds"));
        form.TrayIcon->cycleStep();
        QCOMPARE(form.TrayIcon->IconIndex(), 0);
        // The shutter again does nothing; a tray click opens the menu instead.
        form.ShutButtonClick(ShutterSender::Button);
        QVERIFY(form.Timer->isActive());
        // During timing the button's shutter is ignored, while the tray icon's shutter opens the
        // menu, where Show/Hide reads Cancel Timing.
        form.ShutButtonClick(ShutterSender::TrayIcon);
        QTRY_VERIFY(form.TrayPopup->isVisible());
        QVERIFY(form.ShowHide1->isVisible());
        QCOMPARE(form.ShowHide1->text(), QStringLiteral("Cancel Timing"));
        form.TrayPopup->hide();
        // Cancel Timing: no photo, the window as it was.
        form.ShowHide1Click();
        QVERIFY(!form.state().Busy);
        QVERIFY(!form.Timer->isActive());
        QVERIFY(form.isVisible());
        QVERIFY(form.akePhoto1->isVisible());
        QCOMPARE(form.TrayPopup->defaultAction(), form.akePhoto1);
        QCOMPARE(form.TrayIcon->Hint(), QStringLiteral("Tarvex v.3.0\r\nClick to capture."));
        QVERIFY(!form.TrayIcon->CycleIcons());
        QCOMPARE(form.TrayIcon->IconIndex(), 0);
        // Nothing was written to the photo directory.
        QVERIFY(QDir(QString::fromStdString(form.state().Settings.AutoSave.PhotoPath))
                    .entryList(QDir::Files)
                    .isEmpty());
    }

    void cancelTimingStartedFromTheTrayKeepsTheWindowHidden() {
        TMainForm& form = makeForm();
        form.Timer->setInterval(3000);
        // The tray menu starts the timing with the window never shown, so WasVisible is false and
        // Cancel Timing leaves it hidden.
        form.ShutButtonClick(ShutterSender::TrayMenu);
        QVERIFY(!form.state().WasVisible);
        form.ShowHide1Click();
        QVERIFY(!form.isVisible());
    }

    void trayMenuCaptions() {
        TMainForm& form = shownForm();
        // The Show/Hide caption is set each time the menu pops up, from whether the window is
        // visible then.
        form.TrayPopupPopup();
        QCOMPARE(form.ShowHide1->text(), QStringLiteral("Hide"));
        form.ShowHide1Click();
        QVERIFY(!form.isVisible());
        form.TrayPopupPopup();
        QCOMPARE(form.ShowHide1->text(), QStringLiteral("Show"));
        form.ShowHide1Click();
        QVERIFY(form.isVisible());
        // During a recording there is no Show/Hide item.
        form.state().VideoMode = true;
        form.state().Busy = true;
        form.TrayPopupPopup();
        QVERIFY(!form.ShowHide1->isVisible());
        const QStringList captions = [&] {
            QStringList list;
            for (QAction* a : form.TrayPopup->actions())
                if (!a->isSeparator() && a->isVisible())
                    list << a->text().section(QLatin1Char('\t'), 0, 0);
            return list;
        }();
        QCOMPARE(captions, (QStringList{"Take Photo", "Files Manager", "Options", "Help", "Exit"}));
        QCOMPARE(form.Exit1->text(), QStringLiteral("Exit\tCtrl+X"));
        QCOMPARE(form.PhotoManager1->text(), QStringLiteral("Files Manager\tCtrl+M"));
    }

    // Without a notification area, hiding would leave the camera out of reach: it is minimised
    // instead. The area is asked at each hiding, so one that went away since the start counts.
    void hidingWithoutATrayMinimises() {
        TMainForm& form = shownForm();
        QVERIFY(m_trayAvailable);
        // The notification area goes away only after the window exists; hiding then minimises
        // instead.
        m_trayAvailable = false;
        form.HideAct->trigger();
        QVERIFY(form.isVisible());
        QVERIFY(form.isMinimized());
        // Minimised, the window counts as hidden for what it shows.
        QCOMPARE(ProgramStepTrace().Steps().back(), 47);
        // Steps() holds StepTrace::Length entries, so index Length - 2 is the one before the last;
        // the pair must be 18 then 47.
        QCOMPARE(ProgramStepTrace().Steps()[StepTrace::Length - 2], 18);
        // Showing it from the tray menu or by a double click brings it back from there.
        form.TrayIconDblClick();
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
        form.TrayPopupPopup();
        QCOMPARE(form.ShowHide1->text(), QStringLiteral("Hide"));
        form.ShowHide1Click();
        // Hide from the menu also minimises while the area is missing.
        QVERIFY(form.isMinimized());
        form.TrayIconDblClick();
        QVERIFY(!form.isMinimized());
        // With the notification area back, the window hides into it.
        m_trayAvailable = true;
        // Once the area is back, the minimise button hides the window rather than minimising it.
        QTest::mouseClick(form.MinimizeButton, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.isMinimized());
    }

    // A second start of the program asks the running camera to show itself.
    void bringToFrontShowsTheCamera() {
        TMainForm& form = makeForm();
        // bringToFront shows a window never shown, one hidden into the tray, and restores a
        // minimised one.
        form.bringToFront();
        QVERIFY(form.isVisible());
        form.hideToTray();
        QVERIFY(!form.isVisible());
        form.bringToFront();
        QVERIFY(form.isVisible());
        m_trayAvailable = false;
        form.hideToTray();
        QVERIFY(form.isMinimized());
        form.bringToFront();
        QVERIFY(!form.isMinimized());
        // Not while a photo is timed: the camera would be in it.
        form.Timer->setInterval(3000);
        form.ShutButtonClick(ShutterSender::Button);
        // While a photo is timed bringToFront leaves the window hidden; Cancel Timing shows it,
        // since it was visible when the timing began.
        form.bringToFront();
        QVERIFY(!form.isVisible());
        form.ShowHide1Click(); // Cancel Timing
        QVERIFY(form.isVisible());
    }

    // The scale label's hint looks like the hint of every other control.
    void scaleLabelHintLooksLikeTheOthers() {
        TMainForm& form = shownForm();
        // The other controls get the scale label's own hint text, so any difference in the grabbed
        // tips comes from the look alone.
        QWidget* others[] = {form.VideoBtn, form.DesktopButton, form.ShutButton};
        for (QWidget* other : others)
            other->setToolTip(form.ZoomLbl->toolTip());
        const QImage scale = hintOf(form.ZoomLbl);
        QVERIFY(!scale.isNull());
        for (QWidget* other : others)
            QCOMPARE(hintOf(other), scale);
        QCOMPARE(form.ZoomLbl->toolTip(), QStringLiteral("Capture Scale  (F3,F4)"));
        // The label itself stays orange on the camera's body.
        QCOMPARE(form.ZoomLbl->palette().color(QPalette::WindowText), QColor(0xff, 0x92, 0x26));
        QVERIFY(!form.ZoomLbl->autoFillBackground());
    }

    void trayDoubleClickShowsTheWindowWhenIdle() {
        TMainForm& form = makeForm();
        // Busy blocks the double-click show; once idle, the same call shows the window.
        form.state().Busy = true;
        form.TrayIconDblClick();
        QVERIFY(!form.isVisible());
        form.state().Busy = false;
        form.TrayIconDblClick();
        QVERIFY(form.isVisible());
    }

    void largeAreaQuestion_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("den");
        QTest::addColumn<bool>("asked");
        // An area larger than 100000 pixels is asked about: 500 x 200 = 100000 is not, 500 x 201 =
        // 100500 is, 1024 x 768 = 786432 is, but at 1/3 it becomes 786432 / 9, about 87381, and is
        // not; around the mouse 400 x 300 = 120000 is asked, 100 x 100 is not.
        QTest::newRow("rectangle of exactly 100000 pixels") << 2 << 500 << 200 << 1 << false;
        QTest::newRow("one pixel more") << 2 << 500 << 201 << 1 << true;
        QTest::newRow("1024 x 768 at 1 X") << 2 << 1024 << 768 << 1 << true;
        QTest::newRow("1024 x 768 at 1/3") << 2 << 1024 << 768 << 3 << false;
        QTest::newRow("around the mouse uses its size") << 4 << 400 << 300 << 1 << true;
        QTest::newRow("small around-mouse area") << 4 << 100 << 100 << 1 << false;
    }
    void largeAreaQuestion() {
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, den);
        QFETCH(bool, asked);
        TMainForm& form = makeForm();
        form.ModeAct->trigger();
        form.RectangleButtonClick(type);
        // The rectangle is large when the around-mouse area is not, and the other way round.
        form.state().Settings.CaptureRect =
            type == 2 ? Rect{10, 20, 10 + width, 20 + height} : Rect{0, 0, 2000, 2000};
        form.state().Settings.CaptureSize = type == 4 ? Point{width, height} : Point{2000, 2000};
        form.state().CaptureScale = TFraction{1, den};
        // No answers are queued, so a question is answered No and the recording does not start.
        form.ShutButtonClick(ShutterSender::Button);
        QCOMPARE(m_prompts->shown.size(), std::size_t(asked ? 1 : 0));
        if (asked) {
            QCOMPARE(m_prompts->shown[0].text,
                     QStringLiteral("You are going to capture a large area.\r\nIt may slow down "
                                    "your computer.\r\nIt is recomended to change capture "
                                    "scale.\r\nDo you want to start recording?"));
            QCOMPARE(m_prompts->shown[0].icon, Prompts::Icon::Warning);
        }
    }

    void copyLeavesTheClipboardWithoutAPhoto() {
        TMainForm& form = makeForm();
        // Text is put on the clipboard first, so an unchanged text shows that Copy put nothing
        // there.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        form.CopyAct->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        // In video mode a photo on show is not copied either.
        QImage photo(4, 3, QImage::Format_RGB32);
        photo.fill(Qt::red);
        form.DisplayPhoto->SetPicture(photo);
        // In video mode Copy ignores the photo on the display.
        form.ModeAct->trigger();
        form.CopyButtonClick();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void copyPutsPictureAndRpsData() {
        TMainForm& form = makeForm();
        QImage photo(5, 2, QImage::Format_RGB32);
        photo.fill(QColor(10, 20, 30));
        photo.setPixelColor(4, 1, QColor(200, 100, 50));
        form.DisplayPhoto->SetPicture(photo);
        form.CopyAct->trigger();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        // The photo goes out both as a standard image and under the "Regular Pixels Image" format.
        QVERIFY(data->hasFormat(QStringLiteral("Regular Pixels Image")));
        // Header, one change point, trailer: 36 bytes.
        QCOMPARE(data->data(QStringLiteral("Regular Pixels Image")).size(), 36);
        const Bitmap back = PictureFromClipboard(*data);
        QCOMPARE(back.width(), 5);
        // The colours read back as packed RGB: 10, 20, 30 is 0x0A141E and 200, 100, 50 is
        // 0xC86432.
        QCOMPARE(back.rgb(0, 0), 0x0A141Eu);
        QCOMPARE(back.rgb(4, 1), 0xC86432u);
    }

    void shutterBlinks() {
        TMainForm& form = makeForm();
        const QImage up = form.ShutButton->UpBitmap();
        // Each tick swaps the up picture for the down one and back, and the timer keeps running at
        // 1000 ms.
        form.ShutBtnTimerTimer();
        QCOMPARE(form.ShutButton->UpBitmap(), form.ShutButton->DownBitmap());
        form.ShutBtnTimerTimer();
        QCOMPARE(form.ShutButton->UpBitmap(), up);
        QVERIFY(form.ShutBtnTimer->isActive());
        QCOMPARE(form.ShutBtnTimer->interval(), 1000);
    }

    void managerStartsFromTheProgramDirectory() {
        TMainForm& form = makeForm();
        // Nothing happens while it is missing.
        form.ManagerAct->trigger();
        const QString marker = m_dir->filePath(QStringLiteral("manager-ran"));
        const QString program = m_dir->filePath(QStringLiteral("bin/Manager"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        form.ManagerAct->trigger();
        QTRY_VERIFY(QFile::exists(marker));
    }

    void errorHandlerRestoresIdleAndAsks() {
        TMainForm& form = makeForm();
        // A 5000 ms interval keeps the timed photo pending while the handler is called.
        form.Timer->setInterval(5000);
        form.ShutButtonClick(ShutterSender::Button);
        QVERIFY(form.state().Busy);
        form.ZoomInAct->trigger();
        // The handler ends the timing, shows the window as idle and asks one question with the
        // error icon, the message between CR separators.
        form.ApplicationEventsException("Disk full: 5+3");
        QVERIFY(!form.state().Busy);
        QVERIFY(!form.Timer->isActive());
        QVERIFY(form.isVisible());
        QVERIFY(form.akePhoto1->isVisible());
        QCOMPARE(form.TrayIcon->Hint(), QStringLiteral("Tarvex v.3.0\r\nClick to capture."));
        QCOMPARE(m_prompts->shown.size(), std::size_t(1));
        QCOMPARE(
            m_prompts->shown[0].text,
            QStringLiteral("Unexcepted error:\rDisk full: 5+3\rDo you want to report it now?"));
        QCOMPARE(m_prompts->shown[0].icon, Prompts::Icon::Error);
        QVERIFY(m_prompts->shown[0].question);
    }

    // The last guard: a slot without its own edge still reaches the handler.
    void errorsInHandlersReachTheHandlerNotTheLoop() {
        // The instance is the TarvexApplication built in main; the handler is removed again at the
        // end so later slots do not reach this form.
        ProgramApplication* app = ProgramApplication::instance();
        QVERIFY(app);
        TMainForm& form = makeForm();
        app->setExceptionHandler(
            [&form](const std::string& message) { form.ApplicationEventsException(message); });
        QTimer failing;
        failing.setSingleShot(true);
        // The exception is thrown from a zero-delay single-shot timer slot, so it happens inside
        // the event loop that QTRY_COMPARE runs.
        connect(&failing, &QTimer::timeout, this, [] { throw tvx::Error("Stream write error"); });
        failing.start(0);
        QTRY_COMPARE(m_prompts->shown.size(), std::size_t(1));
        QVERIFY(m_prompts->shown[0].text.contains(QStringLiteral("Stream write error")));
        app->setExceptionHandler({});
    }

    // A photo folder that cannot be written (a file stands where it should be, which stops root
    // too): the save fails inside a real click on the shutter. The error reaches the program's
    // handler at the slot's own edge, never unwinding through Qt's delivery of the click (which
    // would leak that delivery's objects).
    void saveErrorReachesTheHandlerWithoutCrossingQt() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs an X display to grab");
        ProgramApplication* app = ProgramApplication::instance();
        TMainForm& form = shownForm();
        app->setExceptionHandler(
            [&form](const std::string& message) { form.ApplicationEventsException(message); });
        // A plain file stands at the photo folder's path, which ends in a slash, so writing into
        // it fails; each of the two clicks must give one error question.
        const QString photos = m_dir->filePath(QStringLiteral("not a folder"));
        QFile blocker(photos);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        form.state().Settings.AutoSave.PhotoPath = (photos + QLatin1Char('/')).toStdString();
        const int caughtBefore = app->errorsCaughtInNotify();
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(form.ShutButton, Qt::LeftButton);
        app->setExceptionHandler({});

        // An unchanged count shows neither error passed through the application's notify.
        QCOMPARE(app->errorsCaughtInNotify(), caughtBefore);
        QCOMPARE(m_prompts->shown.size(), std::size_t(2));
        for (const auto& shown : m_prompts->shown) {
            QVERIFY(shown.question);
            QCOMPARE(shown.icon, Prompts::Icon::Error);
            QVERIFY2(shown.text.startsWith(QStringLiteral("Unexcepted error:\r")) &&
                         shown.text.endsWith(QStringLiteral("\rDo you want to report it now?")),
                     qPrintable(shown.text));
        }
        // The photo was shown, the program is idle again, and nothing half-written is left.
        QVERIFY(!form.DisplayPhoto->Picture().isNull());
        QVERIFY(!form.state().Busy);
        QVERIFY(form.isVisible());
        QVERIFY(form.akePhoto1->isVisible());
        QVERIFY(form.lastPhotoFile().empty());
        // The blocking file is still empty.
        QCOMPARE(QFileInfo(photos).size(), 0);
    }

    void photoOfTheDesktop() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs an X display to grab");
        TMainForm& form = shownForm();
        // PhotoTimer is 0 in the defaults, so the photo is taken within this call.
        form.ShutButtonClick(ShutterSender::Button); // PhotoTimer 0: taken at once
        QVERIFY(!form.state().Busy);
        QVERIFY(form.isVisible());
        QVERIFY(form.akePhoto1->isVisible());
        const QImage shown = form.DisplayPhoto->Picture();
        QVERIFY(!shown.isNull());
        // Saved under its date name in the photo directory, with the same pixels.
        const QString file = QString::fromStdString(form.lastPhotoFile());
        // The name is the date and time as digits, a comma between them, ending in .bmp.
        QVERIFY(QFileInfo(file).fileName().contains(QRegularExpression(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d,\\d\\d-\\d\\d-\\d\\d\\.bmp$"))));
        QVERIFY(file.startsWith(QString::fromStdString(form.state().Settings.AutoSave.PhotoPath)));
        const QImage saved(file);
        QCOMPARE(saved.size(), shown.size());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 shown.convertToFormat(QImage::Format_RGB32));
        QVERIFY(m_prompts->shown.empty());
        // At 1/2 with smoothing the next photo is half as large.
        form.ZoomOutAct->trigger();
        form.ShutButtonClick(ShutterSender::Button);
        QCOMPARE(form.DisplayPhoto->Picture().size(), shown.size() / 2);
        QVERIFY(form.lastPhotoFile() != file.toStdString());
    }

    // Targets from the settings file that cannot be photographed are refused before the grab,
    // with a message and the window back; nothing is saved.
    void refusedPhotoSaysWhyAndSavesNothing_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<Rect>("rect");
        QTest::addColumn<Point>("size");
        QTest::addColumn<QString>("message");
        // Rectangles are left, top, right, bottom: 50,50,50,80 has no width; a right and bottom of
        // 100000 and an around-mouse size of 65535 x 65535 exceed the picture limit.
        QTest::newRow("rectangle without width")
            << 2 << Rect{50, 50, 50, 80} << Point{} << "The capture area is empty.";
        QTest::newRow("rectangle beyond the picture limit")
            << 2 << Rect{630, 470, 100000, 100000} << Point{} << "Picture too large";
        QTest::newRow("around-mouse area beyond the picture limit")
            << 4 << Rect{} << Point{65535, 65535} << "Picture too large";
    }
    void refusedPhotoSaysWhyAndSavesNothing() {
        QFETCH(int, type);
        QFETCH(Rect, rect);
        QFETCH(Point, size);
        QFETCH(QString, message);
        TMainForm& form = shownForm();
        form.RectangleButtonClick(type);
        form.state().Settings.CaptureRect = rect;
        form.state().Settings.CaptureSize = size;
        form.ShutButtonClick(ShutterSender::Button);
        QCOMPARE(m_prompts->shown.size(), std::size_t(1));
        QCOMPARE(m_prompts->shown[0].text, message);
        QCOMPARE(m_prompts->shown[0].icon, Prompts::Icon::Error);
        QVERIFY(!form.state().Busy);
        QVERIFY(form.isVisible());
        QVERIFY(form.akePhoto1->isVisible());
        QVERIFY(form.lastPhotoFile().empty());
        QVERIFY(QDir(QString::fromStdString(form.state().Settings.AutoSave.PhotoPath))
                    .entryList(QDir::Files)
                    .isEmpty());
    }

    // A recording of a target beyond the picture limit is refused before the large-area
    // question.
    void recordingBeyondThePictureLimitIsRefused() {
        TMainForm& form = makeForm();
        form.ModeAct->trigger();
        form.RectangleButtonClick(2);
        // The same oversized rectangle in video mode gets one plain message and no large-area
        // question.
        form.state().Settings.CaptureRect = Rect{630, 470, 100000, 100000};
        form.ShutButtonClick(ShutterSender::Button);
        QCOMPARE(m_prompts->shown.size(), std::size_t(1));
        QCOMPARE(m_prompts->shown[0].text, QStringLiteral("Picture too large"));
        QVERIFY(!m_prompts->shown[0].question);
        QVERIFY(!form.state().Busy);
    }
};

int main(int argc, char** argv) {
    // The program's own application object, so that its error edge is tested too.
    tvx::TarvexApplication app(argc, argv);
    TMainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TMainFormTest.moc"
