/*
 * Runs the camera window. The constructor builds the skin, buttons, tray icon, tray menu and
 * shortcuts; FormCreate then reads the settings, places the window and creates the frame, popup,
 * options, notice and help windows before starting the desktop input watch. Every shutter source
 * ends in ShutButtonClick, where DecideShutter chooses between a photo and a recording. A photo is
 * handed to m_photo after the optional Timer delay; a recording is run by m_recorder, with
 * VideoTim grabbing frames and FrameTim following the encoding. All of these share m_state: Busy
 * marks a photo or recording under way, Encoding marks frames still being written, and backToIdle
 * restores the windows and the tray once a capture ends.
 */
#include "TMainForm.h"

#include "CameraLayout.h"
#include "CameraSave.h"
#include "CaptureSound.h"
#include "NotificationIcon.h"
#include "TBalloonForm.h"
#include "TCaptureRectForm.h"
#include "THelpForm.h"
#include "TOptionsForm.h"
#include "TPopupForm.h"
#include "TarvexSteps.h"
#include "TrayStatus.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/MakerAddresses.h"
#include "appshell/Prompts.h"
#include "capture/CaptureEngine.h"
#include "capture/GlobalShortcut.h"
#include "capture/Recorder.h"
#include "core/settings/DateFileName.h"

#include "core/Error.h"
#include "core/image/CaptureScale.h"
#include "core/image/WindowPlacement.h"
#include "core/settings/SettingsStore.h"
#include "core/text/ShortcutText.h"
#include "platform/services/input/InputWatch.h"
#include "widgets/BitmapImage.h"
#include "widgets/ClickLabel.h"
#include "widgets/ClipboardPicture.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"
#include "widgets/TImageButton.h"
#include "widgets/TImageShape.h"
#include "widgets/TXoltMenu.h"
#include "widgets/TXoltShadowButton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <chrono>

namespace tvx {

namespace {

namespace cam = camera;

// Loads a picture from the program's Qt resources; an unknown name gives a null image.
QImage resource(const QString& name) {
    return QImage(QStringLiteral(":/tarvex/") + name);
}
// Numbered pictures are stored as PNG files, so id 1004 loads "1004.png".
QImage bitmapResource(int id) {
    return resource(QString::number(id) + QStringLiteral(".png"));
}

QRect place(const cam::Box& box) {
    return QRect(box.x, box.y, box.w, box.h);
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The encoding of a recording failed: while recording the option is the likely cause.
constexpr const char* SaveFramesWhileRecordingError =
    "There is an error while saving frames.\rUncheck \"Process frames while recording\" option "
    "and try again.";
// Shown when the writing that follows a stopped recording fails.
constexpr const char* SaveFramesError = "There is an error while saving frames.";

// The system's tick count: milliseconds of a steady clock, as a 32-bit count that wraps.
std::uint32_t tickCount() {
    using namespace std::chrono;
    // The cast keeps only the low 32 bits, so the count starts again at 0 after 4294967296 ms,
    // about 49.7 days.
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Lets the window system and the program's own windows catch up (a hidden window disappears,
// the windows under it repaint) without taking the user's input meanwhile.
void waitRepainting(int ms) {
    // processEvents returns as soon as nothing is pending, so the loop calls it again until the
    // deadline passes. The wait lasts the full time even when no events arrive. With ms 0 the
    // do-while still runs one pass, and the slice is kept at least 1 ms.
    const QDeadlineTimer deadline(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents,
                                        int(std::max<qint64>(1, deadline.remainingTime())));
    } while (!deadline.hasExpired());
}

// Keeps hints from appearing while it lives: the pointer may rest on a control or on the tray
// icon while the screen is about to be copied, and a hint that comes up then would be in the
// photo. (The hint timer of the application runs on, so excluding input is not enough.)
class HintBlocker : public QObject {
public:
    // The filter is installed on the application object, so it sees the events of every object in
    // the program.
    HintBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~HintBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }
    HintBlocker(const HintBlocker&) = delete;
    HintBlocker& operator=(const HintBlocker&) = delete;

protected:
    // Returning true swallows the event, so no widget ever receives the request to show its hint
    // while a blocker exists.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

Rect rectOf(const QRect& r) {
    // Right and bottom are exclusive: a screen of QRect(0,0,1920,1080) becomes {0,0,1920,1080},
    // whereas QRect::right() would give 1919.
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The glyph drawn over a copy of a face, its fuchsia (or clear) pixels letting the face show.
QImage withGlyph(const QImage& face, const QImage& glyph) {
    QImage result = face.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&result);
    // After conversion the opaque fuchsia pixels carry alpha 0xFF, as qRgb does, so they compare
    // equal. Setting them to 0 makes them fully transparent, and drawImage lets the face show
    // through them.
    QImage keyed = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb fuchsia = qRgb(255, 0, 255);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if (line[x] == fuchsia) line[x] = 0;
    }
    painter.drawImage(0, 0, keyed);
    return result;
}

} // namespace

// The order matters: FormCreate uses the buttons, the tray icon and the menu built by the three
// calls before it.
TMainForm::TMainForm(const Environment& environment, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_env(environment),
      m_photo(*environment.engine, *this), m_sound(std::make_unique<CaptureSound>()),
      m_recorder(std::make_unique<Recorder>(*environment.engine, environment.soundRecorder)) {
    setWindowTitle(QStringLiteral("Tarvex3"));
    setWindowIcon(QIcon(QStringLiteral(":/tarvex/tarvex.png")));
    setFixedSize(cam::Width, cam::Height);
    createControls();
    createTray();
    createActions();
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::createControls() {
    FormShape = new TImageShape(this);
    FormShape->SetAutoSize(true);
    FormShape->SetMovable(true);
    FormShape->SetPicture(resource(QStringLiteral("camera.png")));
    // Kept to pick the colour under each shadowed button below.
    const QImage skin = FormShape->Picture();

    DisplayPhoto = new PictureBox(this);
    DisplayPhoto->setGeometry(place(cam::DisplayPhoto));
    DisplayPhoto->SetCenter(true);
    DisplayPhoto->SetProportional(true);
    // The video display shares the photo display's place; the two show one at a time, as VideoMode
    // chooses.
    VideoDisplay = new TBOADisplay(this);
    VideoDisplay->SetActivate(false);
    VideoDisplay->SetAutoSize(false);
    VideoDisplay->SetCenter(true);
    VideoDisplay->SetProportional(true);
    VideoDisplay->SetColor(Qt::black);
    VideoDisplay->setGeometry(place(cam::DisplayPhoto));
    VideoDisplay->hide();

    VideoBtn = new ClickLabel(this);
    VideoBtn->setGeometry(place(cam::VideoBtn));
    VideoBtn->setCursor(Qt::PointingHandCursor);
    VideoBtn->setToolTip(QStringLiteral("Camera Mode (F2)"));
    connect(VideoBtn, &ClickLabel::clicked, this, guard(this, &TMainForm::VideoBtnClick));

    CircleImg = new PictureBox(this);
    CircleImg->setGeometry(place(cam::CircleImg));
    CircleImg->SetTransparent(true);
    ZoomDown = new PictureBox(this);
    ZoomDown->setGeometry(place(cam::ZoomDown));
    ZoomDown->SetPicture(resource(QStringLiteral("zoom_down.png")));
    ZoomDown->hide();

    ZoomLbl = new ClickLabel(this);
    ZoomLbl->setGeometry(place(cam::ZoomLbl));
    ZoomLbl->setAlignment(Qt::AlignCenter);
    ZoomLbl->setCursor(Qt::PointingHandCursor);
    ZoomLbl->setToolTip(QStringLiteral("Capture Scale  (F3,F4)"));
    QFont zoomFont(QStringLiteral("Sans Serif"));
    zoomFont.setPixelSize(9);
    zoomFont.setBold(true);
    ZoomLbl->setFont(zoomFont);
    // Orange text on the camera's body. Through the palette, not a style sheet: a style sheet
    // also dresses the label's hint, which would then look unlike every other hint.
    QPalette zoomPalette = ZoomLbl->palette();
    zoomPalette.setColor(QPalette::WindowText, QColor(0xff, 0x92, 0x26));
    ZoomLbl->setPalette(zoomPalette);
    ZoomLbl->setText(QStringLiteral("1 X"));
    connect(ZoomLbl, &ClickLabel::clicked, this, guard(this, &TMainForm::ZoomLblClick));
    connect(ZoomLbl, &ClickLabel::pressed, this, guard(this, &TMainForm::ZoomLblMouseDown));
    connect(ZoomLbl, &ClickLabel::released, this, guard(this, &TMainForm::ZoomLblMouseUp));

    struct HotSpot {
        // A reference to the member pointer, so assigning spot.label below sets the form's own
        // member.
        ClickLabel*& label;
        cam::Box box;
        int tag;
        const char* hint;
    };
    for (const HotSpot& spot : {HotSpot{DesktopButton, cam::DesktopButton, 1, "Desktop (F5)"},
                                HotSpot{RectangleButton, cam::RectangleButton, 2, "Rectangle (F6)"},
                                HotSpot{ControlButton, cam::ControlButton, 3, "Control (F7)"},
                                HotSpot{MouseButton, cam::MouseButton, 4, "Around Mouse (F8)"}}) {
        spot.label = new ClickLabel(this);
        spot.label->setGeometry(place(spot.box));
        spot.label->setCursor(Qt::PointingHandCursor);
        spot.label->setToolTip(QString::fromLatin1(spot.hint));
        // The tag is copied out because spot refers into a temporary list that is gone before any
        // click arrives. Tags 1 to 4 are the values RectangleButtonClick turns into a CaptureType.
        const int tag = spot.tag;
        connect(spot.label, &ClickLabel::clicked, this,
                guard([this, tag] { RectangleButtonClick(tag); }));
    }

    ShutButton = new TImageButton(this);
    ShutButton->setGeometry(place(cam::ShutButton));
    ShutButton->SetUpBitmap(resource(QStringLiteral("shutter_up.png")));
    ShutButton->SetDownBitmap(resource(QStringLiteral("shutter_down.png")));
    ShutButton->setToolTip(QStringLiteral("Shutter Button"));
    connect(ShutButton, &TImageButton::clicked, this,
            guard([this] { ShutButtonClick(ShutterSender::Button); }));

    struct Command {
        TImageButton*& button;
        cam::Box box;
        const char* hint;
        void (TMainForm::*handler)();
    };
    for (const Command& c :
         {Command{SaveButton, cam::SaveButton, "Save (Ctrl+S)", &TMainForm::SaveButtonClick},
          Command{CopyButton, cam::CopyButton, "Copy to clipboard (Ctrl+C)",
                  &TMainForm::CopyButtonClick},
          Command{OptionsButton, cam::OptionsButton, "Options (Ctrl+O)",
                  &TMainForm::OptionsButtonClick},
          Command{ManagerButton, cam::ManagerButton, "Files Manager (Ctrl+M)",
                  &TMainForm::ManagerButtonClick}}) {
        c.button = new TImageButton(this);
        c.button->setGeometry(place(c.box));
        c.button->setToolTip(QString::fromLatin1(c.hint));
        connect(c.button, &TImageButton::clicked, this, guard(this, c.handler));
    }
    // Only Save gets its faces here; FormCreate lays each command glyph over copies of these two
    // pictures.
    SaveButton->SetUpBitmap(resource(QStringLiteral("button_up.png")));
    SaveButton->SetDownBitmap(resource(QStringLiteral("button_down.png")));

    struct Shadowed {
        TXoltShadowButton*& button;
        cam::Box box;
        const char* glyph;
        const char* hint;
        void (TMainForm::*handler)();
    };
    for (const Shadowed& s :
         {Shadowed{CloseButton, cam::CloseButton, "close.png", "Close (Ctrl+X)",
                   &TMainForm::CloseButtonClick},
          Shadowed{HelpButton, cam::HelpButton, "help.png", "Help (F1)",
                   &TMainForm::HelpButtonClick},
          Shadowed{MinimizeButton, cam::MinimizeButton, "minimize.png",
                   "Minimize to system tray (Ctrl+H)", &TMainForm::MinimizeButtonClick}}) {
        s.button = new TXoltShadowButton(this);
        s.button->move(s.box.x, s.box.y);
        // The shadow fades into the camera's own colour under the button.
        s.button->SetColor(skin.pixelColor(s.box.x, s.box.y));
        s.button->SetAlpha(200);
        s.button->SetShadowPosition(TShadowPosition::spCenter);
        s.button->SetShadowColor(Qt::black);
        s.button->SetBitmap(resource(QString::fromLatin1(s.glyph)));
        s.button->setCursor(Qt::PointingHandCursor);
        s.button->setToolTip(QString::fromLatin1(s.hint));
        connect(s.button, &TXoltShadowButton::clicked, this, guard(this, s.handler));
    }

    const QRect display = place(cam::DisplayPhoto);
    auto overDisplay = [this, display](const char* caption, int y) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        label->setGeometry(display.left(), display.top() + y, display.width(), 18);
        label->hide();
        return label;
    };
    // The two labels and the bar are stacked over the display at offsets 46, 65, 68 and 88, and
    // all stay hidden until a save or a recording shows them.
    SaveLbl = overDisplay("Saving, please wait...", 46);
    ESCLbl = overDisplay("Press Esc key to cancel", 88);
    RecordLbl = overDisplay("Processing video, please wait...", 65);
    SavePro = new QProgressBar(this);
    SavePro->setGeometry(display.left() + 24, display.top() + 68, display.width() - 48, 14);
    SavePro->setTextVisible(false);
    SavePro->hide();

    // The shutter blinks from the start, swapping its face once a second.
    ShutBtnTimer = new QTimer(this);
    ShutBtnTimer->setInterval(1000);
    connect(ShutBtnTimer, &QTimer::timeout, this, guard(this, &TMainForm::ShutBtnTimerTimer));
    ShutBtnTimer->start();
    // The timer delays a photo by the PhotoTimer setting; its interval is set once the settings
    // are read.
    Timer = new QTimer(this);
    connect(Timer, &QTimer::timeout, this, guard(this, &TMainForm::TimerTimer));
    VideoTim = new QTimer(this);
    VideoTim->setInterval(100);
    // Started anew for each frame, at the moment it is due: the frames follow the clock.
    VideoTim->setSingleShot(true);
    VideoTim->setTimerType(Qt::PreciseTimer);
    connect(VideoTim, &QTimer::timeout, this, guard(this, &TMainForm::VideoTimTimer));
    // Polls the encoder every 10 ms, both during and after a recording.
    FrameTim = new QTimer(this);
    FrameTim->setInterval(10);
    connect(FrameTim, &QTimer::timeout, this, guard(this, &TMainForm::FrameTimTimer));
}

void TMainForm::createTray() {
    TrayIcon = new NotificationIcon(this);
    // Each cycle signal moves the tray icon on to its next picture and refreshes its hint.
    TrayIcon->SetCycleInterval(500);
    connect(TrayIcon, &NotificationIcon::click, this,
            guard([this] { ShutButtonClick(ShutterSender::TrayIcon); }));
    connect(TrayIcon, &NotificationIcon::dblClick, this, guard(this, &TMainForm::TrayIconDblClick));
    connect(TrayIcon, &NotificationIcon::mouseDown, this,
            guard(this, &TMainForm::TrayIconMouseDown));
    connect(TrayIcon, &NotificationIcon::cycle, this, guard(this, &TMainForm::TrayIconCycle));
    connect(TrayIcon, &NotificationIcon::mouseEnter, this,
            guard(this, &TMainForm::TrayIconMouseEnter));
    connect(TrayIcon, &NotificationIcon::mouseExit, this,
            guard(this, &TMainForm::TrayIconMouseExit));

    TrayPopup = new QMenu(this);
    // Images are named "menu" plus their index, so index 3 loads "menu3.png". A negative index
    // gives an item without a picture and without the property the menu styler reads.
    auto item = [this](const char* caption, int image) {
        QAction* action = TrayPopup->addAction(QString::fromLatin1(caption));
        if (image >= 0) {
            action->setIcon(
                QIcon(QPixmap::fromImage(resource(QStringLiteral("menu%1.png").arg(image)))));
            action->setProperty(TXoltMenu::ImageIndexProperty, image);
        }
        return action;
    };
    // The caption is replaced by applyShortcutText to match the mode and the shutter shortcut.
    akePhoto1 = item("Take Photo", 0);
    ShowHide1 = item("Show/Hide/Cancel Timing", -1);
    TrayPopup->addSeparator();
    PhotoManager1 = item("Files Manager\tCtrl+M", 3);
    Options1 = item("Options\tCtrl+O", 2);
    TrayPopup->addSeparator();
    Help1 = item("Help\tF1", 1);
    Exit1 = item("Exit\tCtrl+X", -1);
    TrayPopup->setDefaultAction(akePhoto1);
    connect(akePhoto1, &QAction::triggered, this,
            guard([this] { ShutButtonClick(ShutterSender::TrayMenu); }));
    connect(ShowHide1, &QAction::triggered, this, guard(this, &TMainForm::ShowHide1Click));
    connect(PhotoManager1, &QAction::triggered, this, guard(this, &TMainForm::ManagerButtonClick));
    connect(Options1, &QAction::triggered, this, guard(this, &TMainForm::OptionsButtonClick));
    connect(Help1, &QAction::triggered, this, guard(this, &TMainForm::HelpButtonClick));
    connect(Exit1, &QAction::triggered, this, guard(this, &TMainForm::Exit1Click));
    connect(TrayPopup, &QMenu::aboutToShow, this, guard(this, &TMainForm::TrayPopupPopup));

    // Colours and shapes only; it is attached to the menus in FormCreate.
    MenuChanger = new TXoltMenu(this);
    MenuChanger->SetBackColor(QColor(192, 192, 192));
    MenuChanger->SetImageBackColor(QColor(128, 128, 128));
    MenuChanger->SetLineColor(QColor(128, 128, 128));
    MenuChanger->SetTextColor(Qt::black);
    MenuChanger->SetShadowColor(Qt::black);
    MenuChanger->SetSelectedBackColor(Qt::black);
    MenuChanger->SetSelectedBorderColor(Qt::black);
    MenuChanger->SetSelectedTextColor(Qt::white);
    MenuChanger->SetCurvatureX(5);
    MenuChanger->SetCurvatureY(10);
    QFont menuFont(QStringLiteral("Sans Serif"));
    menuFont.setPointSize(8);
    MenuChanger->SetFont(menuFont);
    MenuChanger->SetShowImageShadow(false);
}

void TMainForm::createActions() {
    // Plain member functions and lambdas are both accepted, and guard is called in the form that
    // fits each one. WindowShortcut makes the keys work only while this window is active.
    auto action = [this](QKeySequence key, auto handler) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        if constexpr (std::is_member_function_pointer_v<decltype(handler)>)
            connect(a, &QAction::triggered, this, guard(this, handler));
        else
            connect(a, &QAction::triggered, this, guard(handler));
        addAction(a);
        return a;
    };
    CloseAct = action(QKeySequence(Qt::CTRL | Qt::Key_X), &TMainForm::CloseButtonClick);
    HideAct = action(QKeySequence(Qt::CTRL | Qt::Key_H), &TMainForm::MinimizeButtonClick);
    HelpAct = action(QKeySequence(Qt::Key_F1), &TMainForm::HelpButtonClick);
    SaveAct = action(QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::SaveButtonClick);
    CopyAct = action(QKeySequence(Qt::CTRL | Qt::Key_C), &TMainForm::CopyButtonClick);
    ManagerAct = action(QKeySequence(Qt::CTRL | Qt::Key_M), &TMainForm::ManagerButtonClick);
    OptionsAct = action(QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::OptionsButtonClick);
    ModeAct = action(QKeySequence(Qt::Key_F2), &TMainForm::VideoBtnClick);
    ZoomInAct = action(QKeySequence(Qt::Key_F3), &TMainForm::ZoomInActExecute);
    ZoomOutAct = action(QKeySequence(Qt::Key_F4), &TMainForm::ZoomOutActExecute);
    // F5 to F8 give the same tags as the four hot spots, so keys and clicks take one path.
    DesktopAct = action(QKeySequence(Qt::Key_F5), [this] { RectangleButtonClick(1); });
    RectAct = action(QKeySequence(Qt::Key_F6), [this] { RectangleButtonClick(2); });
    CtrlAct = action(QKeySequence(Qt::Key_F7), [this] { RectangleButtonClick(3); });
    MouseAct = action(QKeySequence(Qt::Key_F8), [this] { RectangleButtonClick(4); });
}

void TMainForm::FormCreate() {
    RecordStep(MainFormStep::FormCreate);
    // Every command button wears its glyph over copies of the Save button's two faces.
    const QImage up = SaveButton->UpBitmap();
    const QImage down = SaveButton->DownBitmap();
    // up and down were copied before the loop. Save is in the loop too, so reading its bitmaps
    // inside the loop would give every later button Save's glyph under its own.
    for (auto [button, glyph] : {std::pair{SaveButton, 1004}, std::pair{CopyButton, 1005},
                                 std::pair{OptionsButton, 1006}, std::pair{ManagerButton, 1007}}) {
        const QImage picture = bitmapResource(glyph);
        button->SetDownBitmap(withGlyph(down, picture));
        button->SetUpBitmap(withGlyph(up, picture));
    }
    CircleImg->SetPicture(bitmapResource(5001));
    // The plain shutter face, kept so the blink can put it back.
    m_shutterUp = ShutButton->UpBitmap();
    MenuChanger->AttachMenus(this);

    m_state.Busy = false;
    m_state.VideoMode = false;
    m_state.CurrentAudioFile.clear();
    m_state.TempDir = m_env.tempDir;
    m_state.NewShell = m_env.newShell;
    QList<QIcon> icons;
    // The tray pictures come in two sets, and NewShell picks the set with the "tray" or "tray98_"
    // prefix.
    for (int i = 0; i < TrayImageCount; ++i) {
        const QString name = m_state.NewShell ? QStringLiteral("tray%1.png").arg(i)
                                              : QStringLiteral("tray98_%1.png").arg(i);
        icons << QIcon(QPixmap::fromImage(resource(name)));
    }
    TrayIcon->SetIcons(icons);
    TrayIcon->SetHint(text(IdleHint(m_state.NewShell)));
    // Starts at 1/1, which also sets the zoom label's text.
    setScale(TFraction{1, 1});
    m_state.CaptureType = CaptureType::Desktop;
    m_state.MouseKeyDown = false;
    m_state.ModifierState = 0;
    m_state.LastKeyTick = 0;

    // This assignment replaces the whole settings object, so everything that writes into
    // m_state.Settings has to come after it. That includes the frame window, which reads its
    // target values into it.
    m_state.Settings =
        TarvexSettings::StartUpRead(*m_env.store, m_env.programDirectory, m_env.tempDir);
    const TarvexSettings& settings = m_state.Settings;
    applyShortcutText();
    // An interval above INT32_MAX would turn negative as int; the clamp keeps it at 2147483647 ms.
    Timer->setInterval(int(std::min<std::uint32_t>(settings.PhotoTimer, INT32_MAX)));
    VideoTim->setInterval(int(std::min<std::uint32_t>(settings.VideoTimer, INT32_MAX)));
    // The stored place may be from a larger screen or a monitor that is gone.
    std::vector<Rect> workAreas;
    for (const QScreen* screen : QGuiApplication::screens())
        workAreas.push_back(rectOf(screen->availableGeometry()));
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Each screen's work area is offered, with the primary one as the fallback, so a place stored
    // on a larger or vanished monitor is pulled back onto a visible area.
    const Point place = PlaceOnWorkArea(Point{settings.CaptureProLeft, settings.CaptureProTop},
                                        Size{width(), height()}, workAreas,
                                        primary ? rectOf(primary->availableGeometry()) : Rect{});
    move(place.X, place.Y);
    // Old files are purged only when the auto-save folders could be set up; otherwise the user is
    // told, and the options open on the auto-save tab below.
    if (!settings.AutoSaveDirsFailed)
        settings.AutoSave.purgeOldFiles(LocalDate::today());
    else
        m_env.prompts->message(text(std::string(AutoSaveDirsFailedMessage)), Prompts::Icon::Error);
    CaptureRectForm = new TCaptureRectForm(m_state, *m_env.engine, *m_env.store, this);
    connect(CaptureRectForm, &TCaptureRectForm::edited, this,
            guard(this, &TMainForm::targetEdited));
    CaptureEngine& engine = *m_env.engine;
    // The popup asks whether compositing is on each time it needs to know; a desktop that cannot
    // be asked counts as no compositing.
    PopupForm = new TPopupForm(
        *this, m_state.NewShell,
        [&engine] {
            try {
                return engine.desktop().windowHints().compositing();
            } catch (const Error&) {
                return false;
            }
        },
        this);
    OptionsForm = new TOptionsForm(
        m_state.Settings, {m_env.prompts, m_env.store, m_env.programDirectory + "Tarvex"}, this);
    connect(OptionsForm, &TOptionsForm::applied, this, guard(this, &TMainForm::optionsApplied));
    // Arrow keys pressed on the notice window move the target, so the notice window is created
    // after the frame window it forwards them to.
    BalloonForm = new TBalloonForm(*CaptureRectForm, this);
    HelpForm = new THelpForm(m_env.messenger, m_env.programDirectory, this);
    // The dialog opens once the start-up has ended, so the window can finish its own setup.
    if (settings.AutoSaveDirsFailed)
        QTimer::singleShot(0, this,
                           guard([this] { OptionsForm->ShowOptionsOnTab(OptionsTab::AutoSave); }));
    // The last step: from now on the desktop's keys and buttons arrive. Without the hook host
    // the program runs on without a global shortcut, and says nothing.
    if (m_env.inputWatch) {
        try {
            m_env.inputWatch->start(*this);
        } catch (const Error&) {
        }
    }
    // The tray icon appears only once everything its clicks and menu lead to exists.
    TrayIcon->SetIconVisible(true);
}

void TMainForm::applyShortcutText() {
    const std::string& shortcut = m_state.Settings.ShutterShortcutKey;
    ShutButton->setToolTip(text(ShutterButtonHint(shortcut)));
    const MenuShortcut key = ShortcutFromText(shortcut);
    // The caption depends on the mode and on whether a recording runs, so it is rebuilt whenever
    // either changes.
    const QString caption = text(TakePhotoCaption(m_state.VideoMode, m_state.recording()));
    // The menu only shows the shortcut; the global watch does the pressing.
    akePhoto1->setText(
        key.isEmpty()
            ? caption
            : caption + QLatin1Char('\t') +
                  QKeySequence(text(key.portableText())).toString(QKeySequence::NativeText));
}

void TMainForm::backToIdle() {
    // Stopping Timer here also cancels a photo that is still counting down.
    Timer->stop();
    m_state.Busy = false;
    // The window returns only if it was visible when the capture started, so a capture from the
    // tray leaves it hidden.
    if (m_state.WasVisible) show();
    // The around-mouse frame, hidden for the capture, comes back however the capture ended.
    if (m_state.CaptureType == CaptureType::AroundMouse) CaptureRectForm->showFrame();
    TrayIcon->SetHint(text(IdleHint(m_state.NewShell)));
    TrayIcon->SetCycleIcons(false);
    TrayIcon->SetIconIndex(int(TrayImage::Camera));
    akePhoto1->setVisible(true);
    applyShortcutText();
    TrayPopup->setDefaultAction(akePhoto1);
}

bool TMainForm::optionsVisible() const {
    // OptionsForm is null until FormCreate creates it, and some callers may ask earlier.
    return OptionsForm && OptionsForm->isVisible();
}

void TMainForm::optionsApplied() {
    const TarvexSettings& settings = m_state.Settings;
    applyShortcutText();
    Timer->setInterval(int(std::min<std::uint32_t>(settings.PhotoTimer, INT32_MAX)));
    VideoTim->setInterval(int(std::min<std::uint32_t>(settings.VideoTimer, INT32_MAX)));
    // A frame that is not flashing takes the new CaptureRectColor at once.
    CaptureRectForm->applyColor();
    // The capture sound reads its file when it plays.
}

bool TMainForm::trayAvailable() const {
    // Asked each time: the notification area may have gone away since the start.
    return m_env.trayAvailable ? m_env.trayAvailable() : NotificationIcon::available();
}

void TMainForm::hideToTray() {
    // A hidden window with no tray icon would have nothing left to bring it back, so it is only
    // minimised then.
    if (trayAvailable())
        hide();
    else
        showMinimized();
}

void TMainForm::showCamera() {
    showNormal();
    raise();
    activateWindow();
}

void TMainForm::bringToFront() {
    // Requests to come forward are ignored while a capture is under way or the options are open.
    if (m_state.Busy || optionsVisible()) return;
    showCamera();
}

// Returns whether any hint was showing, so beforeGrab waits the hide delay only when something had
// to leave the screen.
bool TMainForm::hideHints() {
    QToolTip::hideText();
    // hideText lets a hint linger for a moment: too long before a grab. So it goes now.
    bool shown = false;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible()) {
            window->hide();
            shown = true;
        }
    return shown;
}

void TMainForm::playVideoDisplayIfShown() {
    const QString file = VideoDisplay->FileName();
    // The display plays only in video mode, with the window visible and an existing file; in every
    // other case it is stopped.
    VideoDisplay->SetActivate(m_state.VideoMode && isVisible() && !file.isEmpty() &&
                              QFileInfo::exists(file));
}

void TMainForm::VideoBtnClick() {
    RecordStep(MainFormStep::VideoBtnClick);
    if (!CanSwitchMode(m_state)) return;
    if (m_state.VideoMode)
        VideoBtn->clear();
    else
        VideoBtn->setPixmap(QPixmap::fromImage(bitmapResource(3001)));
    // The mode follows the pixmap: a button with its picture means video mode.
    m_state.VideoMode = !VideoBtn->pixmap().isNull();
    applyShortcutText();
    VideoDisplay->setVisible(m_state.VideoMode);
    DisplayPhoto->setVisible(!m_state.VideoMode);
    playVideoDisplayIfShown();
}

void TMainForm::RectangleButtonClick(int tag) {
    RecordStep(MainFormStep::RectangleButtonClick);
    // Tags outside 1 to 4 are ignored, so the cast below only ever sees values the switch handles.
    if (tag < 1 || tag > 4) return;
    m_state.CaptureType = tvx::CaptureType(tag);
    // The ring picture follows the tag: tag 3 loads picture 5003.
    CircleImg->SetPicture(bitmapResource(5000 + tag));
    switch (m_state.CaptureType) {
    case CaptureType::Desktop:
        TypeDesktopClick();
        break;
    case CaptureType::Rectangle:
        TypeRectangleClick();
        break;
    case CaptureType::Control:
        TypeControlClick();
        break;
    case CaptureType::AroundMouse:
        TypeMouseClick();
        break;
    }
}

void TMainForm::TypeDesktopClick() {
    RecordStep(MainFormStep::TypeDesktopClick);
    CaptureRectForm->hide();
    hideNotices();
}

void TMainForm::TypeRectangleClick() {
    RecordStep(MainFormStep::TypeRectangleClick);
    CaptureRectForm->showFrame();
    const Rect& r = m_state.Settings.CaptureRect;
    // Lines are broken with CR LF; ShowNotice turns them into LF for the tray message.
    ShowNotice(QStringLiteral("Rectangle Bounds"),
               QStringLiteral("Left: %1\r\nTop: %2\r\nWidth: %3\r\nHeight: %4")
                       .arg(r.Left)
                       .arg(r.Top)
                       .arg(r.width())
                       .arg(r.height()) +
                   QStringLiteral("\r\nResize/Move rectangle by dragging mouse\r\nor use arrow "
                                  "keys, ctrl key, and shift key."));
}

void TMainForm::TypeControlClick() {
    RecordStep(MainFormStep::TypeControlClick);
    CaptureRectForm->showFrame();
    const Point& p = m_state.Settings.CapturePoint;
    ShowNotice(QStringLiteral("Target Control"),
               QStringLiteral("X: %1\r\nY: %2").arg(p.X).arg(p.Y) +
                   QStringLiteral("\r\nMove circle by dragging mouse\r\nor use arrow keys and "
                                  "ctrl key."));
}

void TMainForm::TypeMouseClick() {
    RecordStep(MainFormStep::TypeMouseClick);
    CaptureRectForm->showFrame();
    const Point& size = m_state.Settings.CaptureSize;
    ShowNotice(QStringLiteral("Rectangle Size"),
               QStringLiteral("Width: %1\r\nHeight: %2").arg(size.X).arg(size.Y) +
                   QStringLiteral("\r\nResize/Move rectangle by dragging mouse\r\nor use arrow "
                                  "keys and ctrl key."));
}

void TMainForm::targetEdited(FrameEdit edit) {
    // An edit shows the notice again with the target's new values, through the same handler that
    // selecting the type uses.
    switch (edit) {
    case FrameEdit::Rectangle:
        TypeRectangleClick();
        break;
    case FrameEdit::Control:
        TypeControlClick();
        break;
    case FrameEdit::AroundMouse:
        TypeMouseClick();
        break;
    case FrameEdit::None:
        break;
    }
}

void TMainForm::ShowNotice(const QString& title, const QString& text) {
    RecordStep(BalloonFormStep::ShowNotice);
    // Without a notification area right now its messages would go nowhere: the notice window
    // shows them then.
    if (m_state.NewShell && trayAvailable()) {
        // The tray message is given at most 255 characters of text and 63 of title; a
        // 300-character text loses its last 45.
        QString lines = text.left(255);
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The message stays for 10000 ms, the same 10 seconds the notice window stays.
        TrayIcon->systemIcon()->showMessage(title.left(63), lines, QSystemTrayIcon::Information,
                                            10000);
        return;
    }
    BalloonForm->ShowNotice(title, text);
}

void TMainForm::hideNotices() {
    // Both kinds of notice are taken down, since either one may be showing.
    BalloonForm->hide();
    // An empty message takes the one shown off the screen.
    if (m_state.NewShell) TrayIcon->systemIcon()->showMessage(QString(), QString());
}

void TMainForm::setScale(const TFraction& scale) {
    m_state.CaptureScale = scale;
    ZoomLbl->setText(text(ZoomLabelText(scale)));
}

void TMainForm::ZoomInActExecute() {
    RecordStep(MainFormStep::ZoomInActExecute);
    setScale(ZoomIn(m_state.CaptureScale));
}

void TMainForm::ZoomOutActExecute() {
    RecordStep(MainFormStep::ZoomOutActExecute);
    setScale(ZoomOut(m_state.CaptureScale));
}

void TMainForm::ZoomLblClick() {
    RecordStep(MainFormStep::ZoomLblClick);
    setScale(ZoomCycle(m_state.CaptureScale));
}

void TMainForm::ZoomLblMouseDown(Qt::MouseButton button) {
    RecordStep(MainFormStep::ZoomLblMouseDown);
    ZoomDown->setVisible(button == Qt::LeftButton);
}

void TMainForm::ZoomLblMouseUp() {
    RecordStep(MainFormStep::ZoomLblMouseUp);
    ZoomDown->hide();
}

void TMainForm::ShutButtonClick(ShutterSender sender) {
    RecordStep(MainFormStep::ShutButtonClick);
    // The decision takes the shared state, the source of the press and whether the options are
    // open. A request to wait for encoding needs nothing done here.
    switch (DecideShutter(m_state, sender, optionsVisible())) {
    case ShutterAction::Nothing:
    case ShutterAction::WaitForEncoding:
        return;
    case ShutterAction::PopupTrayMenu:
        TrayPopup->popup(QCursor::pos());
        return;
    case ShutterAction::StopRecording:
        stopRecording();
        return;
    case ShutterAction::StartRecording: {
        Rect area;
        try {
            // Only the empty-area and too-large errors are reported here; any other error leaves
            // through the guard around the handler.
            area = m_env.engine->targetArea(m_state.target(), CaptureKind::Recording);
        } catch (const EmptyAreaError& error) {
            message(error.what());
            return;
        } catch (const CaptureTooLargeError& error) {
            message(error.what());
            return;
        }
        // A large area, judged with the capture scale, asks before recording; any answer but Yes
        // cancels without changing the state.
        if (IsLargeArea(area, m_state.CaptureScale) &&
            m_env.prompts->question(QString::fromLatin1(LargeAreaQuestion),
                                    Prompts::Icon::Warning) != Prompts::Answer::Yes)
            return;
        // The around-mouse area follows the cursor from frame to frame; the others stay put.
        m_state.CurrentCaptureRect = area;
        startRecording();
        return;
    }
    case ShutterAction::StartPhoto:
        // Busy is set before the photo starts, and WasVisible records whether the window was
        // showing so backToIdle can restore it.
        m_state.Busy = true;
        m_state.WasVisible = m_photo.start();
        StartPhotoTiming();
        return;
    }
}

void TMainForm::StartPhotoTiming() {
    RecordStep(MainFormStep::StartPhotoTiming);
    // With no delay set, the photo is taken at once, and no tray cycling or start tick is needed.
    if (Timer->interval() == 0) {
        TimerTimer();
        return;
    }
    // The start tick lets the tray hint count the seconds that have passed.
    m_state.StartTick = tickCount();
    Timer->start();
    TrayIcon->SetCycleIcons(true);
}

void TMainForm::TimerTimer() {
    RecordStep(MainFormStep::TimerTimer);
    // The timer fires once per photo: it is stopped before the job is taken.
    Timer->stop();
    TrayIcon->SetCycleIcons(false);
    TrayIcon->SetIconIndex(int(TrayImage::Camera));
    m_photo.take(m_state.photoJob(std::uint32_t(Timer->interval())));
}

void TMainForm::startRecording() {
    m_state.Busy = true;
    // The windows leave the screen before the recording's first grab.
    m_state.WasVisible = hideWindows();
    // One date name for the video and its sound.
    const std::string dateName = DateFileName();
    // The video and its sound both take their names from dateName, so the two stay paired.
    const RecordingJob job = m_state.recordingJob(dateName);
    // Only the part of HideDelay that the job's interval does not cover is waited for: HideDelay
    // 500 and intervalMs 100 give a 400 ms wait.
    if (job.intervalMs < m_state.Settings.HideDelay)
        waitRepainting(int(m_state.Settings.HideDelay - job.intervalMs));
    try {
        m_recorder->start(job);
    } catch (const Error& error) {
        // The target vanished meanwhile, or the file cannot be made: nothing was recorded.
        backToIdle();
        message(error.what());
        return;
    }
    RecordStep(MainFormStep::StartVideoFile);
    m_state.FramesEncoded = 0;
    // The recorder reports the area it actually grabs, and the frame window is then refreshed
    // around that area.
    m_state.CurrentCaptureRect = m_recorder->area();
    // Framed from outside before the first frame is grabbed.
    CaptureRectForm->RefTimTimer();
    const std::string& video = m_recorder->videoFile();
    // The last four characters are taken off, so "clip.boa" becomes "clip"; finishVideo adds the
    // extension back.
    m_state.CurrentVideoBase = video.substr(0, video.size() - 4); // without ".boa"
    RecordLbl->show();
    SavePro->setValue(0);
    SavePro->show();
    VideoDisplay->hide();
    VideoDisplay->SetFileName(QString());
    m_state.FramesCaptured = 0;
    TrayIcon->SetCycleIcons(true);
    TrayIcon->SetHint(QStringLiteral("Recording..."));
    akePhoto1->setVisible(true); // "Stop Recording"
    applyShortcutText();
    // No default item while recording, so a double click in the tray menu does not act.
    TrayPopup->setDefaultAction(nullptr);
    VideoDisplay->SetActivate(false);
    m_state.MouseKeyDown = false;
    // Named even when the sound could not start; the video goes on alone then.
    m_state.CurrentAudioFile = m_recorder->audioFile();
    m_state.StartTick = tickCount();
    // The first frame is scheduled from the recorder's clock. FrameTim runs during the recording
    // only when frames are encoded while recording.
    scheduleNextFrame();
    if (job.encode == EncodeMode::During) FrameTim->start();
}

void TMainForm::scheduleNextFrame() {
    using namespace std::chrono;
    const auto left = m_recorder->nextFrameTime() - Recorder::Clock::now();
    // The wait is rounded up and kept at 0 or more: 33.2 ms left becomes 34, and a frame already 5
    // ms late fires at once.
    VideoTim->start(int(std::max<std::int64_t>(0, ceil<milliseconds>(left).count())));
}

void TMainForm::VideoTimTimer() {
    RecordStep(MainFormStep::VideoTimTimer);
    // A timeout that arrives after a stop or a failure grabs nothing and schedules nothing more.
    if (!m_state.Busy || m_recorder->state() != Recorder::State::Recording) return;
    m_recorder->tick(m_state.MouseKeyDown);
    m_state.FramesCaptured = m_recorder->framesCaptured();
    scheduleNextFrame();
}

void TMainForm::stopRecording() {
    // VideoTim stops first so no frame is grabbed after the recorder stops.
    VideoTim->stop();
    // The sound file is complete after this; the frames due until now are queued.
    m_recorder->stop();
    m_state.FramesCaptured = m_recorder->framesCaptured();
    // Encoding is set before backToIdle, so the shutter's decision can see that frames are still
    // being written.
    m_state.Encoding = true;
    backToIdle();
    // The maximum is kept at least 1: a bar whose range is 0 to 0 shows a busy animation instead
    // of progress.
    SavePro->setMaximum(std::max(1, m_state.FramesCaptured));
    SavePro->setValue(m_recorder->framesEncoded());
    // Lets the camera window repaint with the progress before the encoding is polled.
    QCoreApplication::processEvents();
    RecordStep(MainFormStep::EncodeQueuedFrames);
    FrameTim->start();
}

void TMainForm::FrameTimTimer() {
    RecordStep(MainFormStep::FrameTimTimer);
    // Idle ends the polling. While recording, only an encoding error matters. After the stop,
    // polling continues until the encoding is done.
    const Recorder::State recorderState = m_recorder->state();
    if (recorderState == Recorder::State::Idle) {
        FrameTim->stop();
        return;
    }
    m_state.FramesEncoded = m_recorder->framesEncoded();
    SavePro->setValue(m_state.FramesEncoded);
    const bool during = m_recorder->encodeMode() == EncodeMode::During;
    if (recorderState == Recorder::State::Recording) {
        // Without an error, nothing more is done during a recording than moving the progress bar.
        if (!m_recorder->encodingError()) return;
        // The frames cannot be written: the recording ends with the frames written so far.
        VideoTim->stop();
        FrameTim->stop();
        m_recorder->abandon();
        backToIdle();
        finishVideo(true);
        message(SaveFramesWhileRecordingError);
        // Where "Process frames while recording" is found.
        if (!optionsVisible()) OptionsForm->ShowOptionsOnTab(OptionsTab::Video);
        return;
    }
    // The encoding is not done yet: the timer polls again in 10 ms.
    if (!m_recorder->encodingDone()) return;
    FrameTim->stop();
    const auto error = m_recorder->encodingError();
    // The error is read before release so it survives the recorder's reset.
    m_recorder->release();
    m_state.Encoding = false;
    finishVideo(error.has_value());
    if (!error) return;
    // A failure while encoding during the recording points to the option, and the options window
    // is opened.
    if (during) {
        message(SaveFramesWhileRecordingError);
        OptionsButtonClick();
    } else {
        message(SaveFramesError);
    }
}

void TMainForm::finishVideo(bool failed) {
    // Also called after abandoning, where Encoding was never cleared by the normal path.
    m_state.Encoding = false;
    // The display is pointed at the video even after a failure, since the file keeps the frames
    // written so far.
    VideoDisplay->SetFileName(text(m_state.CurrentVideoBase + ".boa"));
    RecordLbl->hide();
    SavePro->hide();
    SavePro->setValue(0);
    VideoDisplay->setVisible(m_state.VideoMode);
    DisplayPhoto->setVisible(!m_state.VideoMode);
    // After a failure the window is shown whatever it was before.
    if (failed) show();
    playVideoDisplayIfShown();
    // Otherwise the popup plays it (nothing while the camera window shows).
    PopupForm->ShowPreview(false);
}

void TMainForm::waitForEncoding() {
    // Returns at once when nothing was recorded or the recorder has already been released.
    if (m_recorder->state() == Recorder::State::Idle) return;
    if (!m_recorder->encodingDone()) show(); // the progress is on the camera window
    // Waits in 20 ms slices and moves the bar after each. The window keeps repainting, but user
    // input is not taken during the wait.
    while (m_recorder->state() == Recorder::State::Encoding && !m_recorder->encodingDone()) {
        SavePro->setValue(m_recorder->framesEncoded());
        // The window repaints, but takes no command meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        m_recorder->waitEncodingDone(std::chrono::milliseconds(20));
    }
    // One last poll releases the recorder and shows the result, as the timer would have.
    FrameTimTimer();
}

bool TMainForm::hideWindows() {
    // Visibility is read before hide(), so the caller learns whether to show the window again
    // afterwards.
    const bool visible = isVisible();
    hideHints();
    hide();
    akePhoto1->setVisible(false);
    // The popup is hidden at once rather than left to fade out, so it cannot appear in a grab.
    PopupForm->hideNow();
    // The notices are the program's windows as well: they stay out of the pictures.
    hideNotices();
    // The frame now surrounds the target from outside, without the marks that lie inside it;
    // the around-mouse target's marker would be inside the picture, so that frame goes.
    CaptureRectForm->RefTimTimer();
    if (m_state.CaptureType == CaptureType::AroundMouse) CaptureRectForm->hide();
    return visible;
}

void TMainForm::wait(std::uint32_t ms) {
    // The camera window, the popup and every hint must be gone from the screen before the grab.
    const HintBlocker noHints;
    hideHints();
    // The clamp keeps a large delay from turning negative as int.
    waitRepainting(int(std::min<std::uint32_t>(ms, INT32_MAX)));
}

void TMainForm::beforeGrab() {
    // After a timer the grab follows at once: the windows had the timer's time to leave. The
    // tray icon's hint, though, counted the seconds under a resting pointer until now; it leaves
    // the screen as the camera window did, in the hide delay.
    const HintBlocker noHints;
    // The hide delay is waited only when a hint was actually taken down.
    if (hideHints())
        waitRepainting(int(std::min<std::uint32_t>(m_state.Settings.HideDelay, INT32_MAX)));
}

bool TMainForm::mouseButtonHeld() {
    // Set and cleared by the desktop input watch, not by this window's own mouse events.
    return m_state.MouseKeyDown;
}

void TMainForm::grabbed() {
    // Busy is cleared as soon as the screen has been copied, before any save that follows.
    m_state.Busy = false;
    if (m_state.CaptureType == CaptureType::AroundMouse) CaptureRectForm->showFrame();
}

void TMainForm::keepResponsive() {
    // Input is excluded so no command starts in the middle of the capture's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainForm::message(const std::string& text) {
    m_env.prompts->message(QString::fromUtf8(text), Prompts::Icon::Error);
}

void TMainForm::showPhoto(const Bitmap& picture) {
    DisplayPhoto->SetPicture(imageOfBitmap(picture));
    // Remembered so finished() knows to show the new photo in the popup.
    m_photoShown = true;
}

void TMainForm::finished() {
    backToIdle();
    // A photo taken from the tray shows in the popup (nothing while the camera window shows).
    if (m_photoShown) PopupForm->ShowPreview(false);
    m_photoShown = false;
}

void TMainForm::beforeSave() {
    QCoreApplication::processEvents();
}

void TMainForm::saved(const std::string& path) {
    m_lastPhotoFile = path;
    const TarvexSettings& settings = m_state.Settings;
    // The sound file named in the settings is played after each save when PlaySound is on.
    if (settings.PlaySound) m_sound->play(text(settings.SoundFile));
}

void TMainForm::CopyButtonClick() {
    RecordStep(MainFormStep::CopyButtonClick);
    // Copying works only in photo mode, and only once a photo is shown.
    if (m_state.VideoMode || DisplayPhoto->Picture().isNull()) return;
    PutPictureOnClipboard(*QApplication::clipboard(), bitmapOfImage(DisplayPhoto->Picture()));
}

void TMainForm::ManagerButtonClick() {
    RecordStep(MainFormStep::ManagerButtonClick);
    // Started apart from this program; a missing program is not reported.
    QProcess::startDetached(text(m_env.programDirectory + "Manager"), {});
}

void TMainForm::OptionsButtonClick() {
    RecordStep(MainFormStep::OptionsButtonClick);
    if (!optionsVisible()) OptionsForm->showOptions();
}

void TMainForm::HelpButtonClick() {
    RecordStep(MainFormStep::HelpButtonClick);
    HelpForm->show();
    HelpForm->raise();
    HelpForm->activateWindow();
}

void TMainForm::SaveButtonClick() {
    RecordStep(MainFormStep::SaveButtonClick);
    saver().Save();
}

CameraSave& TMainForm::saver() {
    // Created on first use and kept for the window's lifetime.
    if (!m_save) m_save = std::make_unique<CameraSave>(*this, *m_env.prompts);
    return *m_save;
}

void TMainForm::CloseButtonClick() {
    RecordStep(MainFormStep::CloseButtonClick);
    close();
}

void TMainForm::MinimizeButtonClick() {
    RecordStep(MainFormStep::MinimizeButtonClick);
    hideToTray();
}

void TMainForm::Exit1Click() {
    RecordStep(MainFormStep::Exit1Click);
    // A running recording is stopped through the shutter's own decision, as the tray menu's
    // take-photo item would stop it.
    if (m_state.recording()) ShutButtonClick(ShutterSender::TrayMenu);
    // The program ends only once the video is complete.
    waitForEncoding();
    close();
}

void TMainForm::ShutBtnTimerTimer() {
    // The shutter blinks: its up look swaps between its own picture and its down picture.
    if (m_shutBtnTimerTag == 0) {
        ShutButton->SetUpBitmap(ShutButton->DownBitmap());
        m_shutBtnTimerTag = 1;
    } else {
        ShutButton->SetUpBitmap(m_shutterUp);
        m_shutBtnTimerTag = 0;
    }
}

void TMainForm::TrayIconCycle(int nextIndex) {
    RecordStep(MainFormStep::TrayIconCycle);
    // The next picture depends on the mode, so photo timing and recording cycle through different
    // icons.
    TrayIcon->SetIconIndex(CycleIconIndex(m_state.VideoMode, nextIndex, TrayIcon->IconIndex()));
    const std::uint32_t elapsed = ElapsedTicks(tickCount(), m_state.StartTick);
    // The hint shows the time since StartTick, with the frame count in video mode or the timer's
    // length for a photo.
    TrayIcon->SetHint(
        text(m_state.VideoMode
                 ? RecordingHint(m_state.NewShell, elapsed, m_state.FramesCaptured)
                 : TimingHint(m_state.NewShell, elapsed, std::uint32_t(Timer->interval()))));
}

void TMainForm::TrayIconMouseDown(Qt::MouseButton button) {
    RecordStep(MainFormStep::TrayIconMouseDown);
    // A click on the tray icon brings a visible camera window forward as well.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    if (button == Qt::RightButton && !optionsVisible()) TrayPopup->popup(QCursor::pos());
}

void TMainForm::TrayIconDblClick() {
    RecordStep(MainFormStep::TrayIconDblClick);
    if (!m_state.Busy && !optionsVisible()) showCamera();
}

void TMainForm::TrayIconMouseEnter() {
    if (!optionsVisible()) PopupForm->ShowPreview(true);
}

void TMainForm::TrayIconMouseExit() {
    PopupForm->CancelPendingPreview();
}

void TMainForm::TrayPopupPopup() {
    RecordStep(MainFormStep::TrayPopupPopup);
    // The item's visibility depends on the mode and whether a capture is under way, and its
    // caption on whether the window is visible.
    ShowHide1->setVisible(ShowHideVisible(m_state.VideoMode, m_state.Busy));
    ShowHide1->setText(text(ShowHideCaption(m_state.Busy, isVisible())));
}

void TMainForm::ShowHide1Click() {
    RecordStep(MainFormStep::ShowHide1Click);
    // While busy, the item cancels: backToIdle stops Timer and the photo is not taken.
    if (m_state.Busy) {
        // Cancel Timing: the photo is not taken.
        backToIdle();
        return;
    }
    if (isVisible())
        hideToTray();
    else
        showCamera();
}

// The three handlers of the desktop's input record no step: they run for every key and button
// of the desktop, and would push the steps of the program's own work out of the trace.
void TMainForm::XoltWatchMouseDown() {
    m_state.MouseKeyDown = true;
}

void TMainForm::XoltWatchMouseUp() {
    m_state.MouseKeyDown = false;
}

void TMainForm::XoltWatchKeyNative(int KeyCode, const TXoltKeyInfo& Info) {
    // The shortcut logic gets the shared state, the key's up or down state, whether the options
    // are open and the tick, and decides whether this key press triggers the shutter.
    if (!GlobalShortcutKey(m_state, KeyCode, Info.KeyDown, optionsVisible(), tickCount())) return;
    // After the key message has been handled: the photo waits and repaints, which is no work for
    // the middle of a message from another program.
    QMetaObject::invokeMethod(this,
                              guard([this] { ShutButtonClick(ShutterSender::GlobalShortcut); }),
                              Qt::QueuedConnection);
}

// The input watch's callbacks only pass on to the handlers above.
void TMainForm::OnKeyNative(int KeyCode, const TXoltKeyInfo& Info) {
    XoltWatchKeyNative(KeyCode, Info);
}

void TMainForm::OnMouseDown(const InputMouseButton&) {
    XoltWatchMouseDown();
}

void TMainForm::OnMouseUp(const InputMouseButton&) {
    XoltWatchMouseUp();
}

void TMainForm::ApplicationEventsException(const std::string& message) {
    // Both timers stop first, so neither one touches the recorder while it is being abandoned.
    VideoTim->stop();
    FrameTim->stop();
    show();
    // The sound stops, the queued frames are dropped and the file keeps the frames written.
    m_recorder->abandon();
    // The whole capture display is reset as if no capture had run, whatever state the error
    // interrupted.
    m_state.Encoding = false;
    backToIdle();
    RecordLbl->hide();
    SaveLbl->hide();
    SavePro->hide();
    ESCLbl->hide();
    VideoDisplay->setVisible(m_state.VideoMode);
    DisplayPhoto->setVisible(!m_state.VideoMode);
    playVideoDisplayIfShown();

    const QString question = QStringLiteral("Unexcepted error:\r") + text(message) +
                             QStringLiteral("\rDo you want to report it now?");
    // The report address is built from the error message and opened only when the user answers
    // Yes.
    const std::string address = MakerReportAddress(ReportingProgram::Tarvex, message);
    if (m_env.prompts->question(question, Prompts::Icon::Error) == Prompts::Answer::Yes)
        QDesktopServices::openUrl(QUrl(text(address)));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The event is accepted first, so the window closes even if something below throws.
    event->accept();
    guarded([&] {
        // A recording, or the writing of its frames, ends before the program does.
        if (m_state.recording()) stopRecording();
        waitForEncoding();
    });
    guarded([&] {
        RecordStep(MainFormStep::FormClose);
        // The window's position is stored for the next start, where FormCreate places it back onto
        // a work area.
        m_state.Settings.CaptureProLeft = pos().x();
        m_state.Settings.CaptureProTop = pos().y();
        m_state.Settings.WriteExit(*m_env.store);
        TrayIcon->SetIconVisible(false);
    });
    // The program ends even when the exit write failed.
    emit formClosed();
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guarded([&] {
        RecordStep(MainFormStep::FormShow);
        // Coming back on screen restarts the video display if it has something to play.
        playVideoDisplayIfShown();
    });
}

void TMainForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    guarded([&] {
        RecordStep(MainFormStep::FormHide);
        // A hidden window stops playing.
        VideoDisplay->SetActivate(false);
    });
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Only the change from minimised to not minimised goes on; every other state change returns
    // here.
    if (!(change->oldState() & Qt::WindowMinimized) || (windowState() & Qt::WindowMinimized))
        return;
    guarded([&] {
        // Back from being minimised, by us or by the window manager: Qt keeps telling the window
        // manager that the window starts minimised, so the next show after a hide (into the
        // tray, or for a photo) would bring it back minimised.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        // winId is narrowed to 32 bits, the size of an X11 window id, since only the xcb platform
        // reaches this line.
        try {
            m_env.engine->desktop().windowHints().startShown(std::uint32_t(winId()));
        } catch (const Error&) {
            // No display to tell: nothing to put right either.
        }
    });
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        RecordStep(MainFormStep::FormKeyPress);
        if (event->key() == Qt::Key_Escape) {
            // Esc only flags a running save for cancelling and is not passed on; every other key
            // goes to the base handler.
            m_state.CancelSave = true;
            return;
        }
        QWidget::keyPressEvent(event);
    });
}

} // namespace tvx
