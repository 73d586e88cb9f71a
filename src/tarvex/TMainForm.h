#pragma once

#include "capture/CaptureState.h"
#include "capture/PhotoFlow.h"
#include "capture/TargetFrame.h"
#include "platform/services/input/InputEvents.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;

namespace tvx {

class CameraSave;
class CaptureEngine;
class CaptureSound;
class ClickLabel;
class NotificationIcon;
class TBalloonForm;
class TCaptureRectForm;
class TPopupForm;
class PictureBox;
class Prompts;
class Recorder;
class SoundRecorder;
class SettingsStore;
class TBOADisplay;
class TImageButton;
class TImageShape;
class TOptionsForm;
class THelpForm;
class InputWatch;
class Messenger;
class TXoltMenu;
class TXoltShadowButton;

// The camera window: a borderless window cut to the picture of a camera, with the photo display,
// the shutter, the mode switch, the scale label, the target dial and the command buttons, the
// program's notification icon and its menu. It holds the capture state for the program's run and
// wires every control to it; the rules live in CaptureState, the photo in PhotoFlow, whose window
// side (hiding, waiting, messages, the display) this window supplies.
class TMainForm : public QWidget, private PhotoHooks, private InputEvents {
    Q_OBJECT
public:
    // What the window works with. Tests hand in their own store, answers and screen.
    struct Environment {
        Prompts* prompts = nullptr;
        SettingsStore* store = nullptr;
        CaptureEngine* engine = nullptr;
        std::string programDirectory; // ends in "/"
        std::string tempDir;          // ends in "/"
        bool newShell = true;         // the notification area shows messages of its own
        // Whether a notification area is there right now; empty: ask the desktop.
        std::function<bool()> trayAvailable;
        // Records the sound of videos; null records them without sound.
        SoundRecorder* soundRecorder = nullptr;
        // Messages between programs (the help window's player); null: none.
        Messenger* messenger = nullptr;
        // The keys and mouse buttons of the whole desktop (the global shortcut, the held button
        // of click notification); null: none.
        InputWatch* inputWatch = nullptr;
    };

    explicit TMainForm(const Environment& environment, QWidget* parent = nullptr);
    ~TMainForm() override;

    CaptureState& state() { return m_state; }
    const CaptureState& state() const { return m_state; }
    // The path of the last photo saved, empty before the first.
    const std::string& lastPhotoFile() const { return m_lastPhotoFile; }
    // The recorder of the window's videos.
    Recorder& recorder() { return *m_recorder; }
    // The Save command's dialogs and flows, made at the first use.
    CameraSave& saver();

    // The window leaves the screen for the notification area, or is minimised when there is no
    // notification area (none on this desktop, or it went away): a hidden window would then be
    // out of reach, while a minimised one stays on the window manager's and the task bar's lists.
    void hideToTray();
    // Another start of the program asks for the camera: back on the screen (also from being
    // minimised) and in front, unless a capture runs (the window then comes back by itself when
    // it is over) or the options dialog is open.
    void bringToFront();

    // The handlers, named as in the window's description.
    void VideoBtnClick();
    void RectangleButtonClick(int tag);
    void TypeDesktopClick();
    void TypeRectangleClick();
    void TypeControlClick();
    void TypeMouseClick();
    void ZoomInActExecute();
    void ZoomOutActExecute();
    void ZoomLblClick();
    void ZoomLblMouseDown(Qt::MouseButton button);
    void ZoomLblMouseUp();
    void ShutButtonClick(ShutterSender sender);
    void StartPhotoTiming();
    void TimerTimer();
    void VideoTimTimer();
    void FrameTimTimer();
    void CopyButtonClick();
    void ManagerButtonClick();
    void OptionsButtonClick();
    void HelpButtonClick();
    void SaveButtonClick();
    void CloseButtonClick();
    void MinimizeButtonClick();
    void Exit1Click();
    void ShutBtnTimerTimer();
    void TrayIconCycle(int nextIndex);
    void TrayIconMouseDown(Qt::MouseButton button);
    void TrayIconDblClick();
    void TrayIconMouseEnter();
    void TrayIconMouseExit();
    void TrayPopupPopup();
    void ShowHide1Click();
    // A notice about the capture target: the notification area's own message when it shows
    // messages, the notice window otherwise.
    void ShowNotice(const QString& title, const QString& text);
    // The desktop's input, through the input watch.
    void XoltWatchMouseDown();
    void XoltWatchMouseUp();
    void XoltWatchKeyNative(int KeyCode, const TXoltKeyInfo& Info);
    // The program's handler of every error that an event handler lets through: back to a safe
    // idle state, then the question whether to report it.
    void ApplicationEventsException(const std::string& message);

    // The controls, as the window's description names them.
    TImageShape* FormShape;
    PictureBox* DisplayPhoto;
    TBOADisplay* VideoDisplay;
    ClickLabel* VideoBtn;
    PictureBox* CircleImg;
    PictureBox* ZoomDown;
    ClickLabel* ZoomLbl;
    ClickLabel* DesktopButton;
    ClickLabel* RectangleButton;
    ClickLabel* ControlButton;
    ClickLabel* MouseButton;
    TImageButton* ShutButton;
    TImageButton* SaveButton;
    TImageButton* CopyButton;
    TImageButton* OptionsButton;
    TImageButton* ManagerButton;
    TXoltShadowButton* CloseButton;
    TXoltShadowButton* HelpButton;
    TXoltShadowButton* MinimizeButton;
    QLabel* SaveLbl;
    QProgressBar* SavePro;
    QLabel* ESCLbl;
    QLabel* RecordLbl;
    QTimer* ShutBtnTimer;
    QTimer* Timer;
    QTimer* VideoTim;
    QTimer* FrameTim;
    NotificationIcon* TrayIcon;
    QMenu* TrayPopup;
    QAction* akePhoto1;
    QAction* ShowHide1;
    QAction* PhotoManager1;
    QAction* Options1;
    QAction* Help1;
    QAction* Exit1;
    TXoltMenu* MenuChanger;
    TOptionsForm* OptionsForm = nullptr;
    THelpForm* HelpForm = nullptr;
    TCaptureRectForm* CaptureRectForm = nullptr;
    TPopupForm* PopupForm = nullptr;
    TBalloonForm* BalloonForm = nullptr;
    QAction* CloseAct;
    QAction* HideAct;
    QAction* HelpAct;
    QAction* SaveAct;
    QAction* CopyAct;
    QAction* ManagerAct;
    QAction* OptionsAct;
    QAction* ModeAct;
    QAction* ZoomInAct;
    QAction* ZoomOutAct;
    QAction* DesktopAct;
    QAction* RectAct;
    QAction* CtrlAct;
    QAction* MouseAct;

signals:
    // The window was closed: the program ends, even while it lives in the tray only.
    void formClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The popup's buttons show the camera and run its commands.
    friend class TPopupForm;

    void createControls();
    void createTray();
    void createActions();
    void FormCreate();
    void applyShortcutText();
    void setScale(const TFraction& scale);
    void playVideoDisplayIfShown();
    // Back to idle after a capture, whether taken, refused, cancelled or broken by an error: no
    // capture runs, the camera window is back if it was showing, the tray looks idle (its hint,
    // no cycling, the camera icon), and "Take Photo" is the visible default item with the
    // caption of the camera mode.
    void backToIdle();
    bool optionsVisible() const;
    bool trayAvailable() const;
    // Shows the window, also when it was minimised, in front of the others.
    void showCamera();
    // Takes every hint of the program off the screen at once (the controls' and the tray icon's
    // tooltips): they must not be in a photo. Returns whether one was showing.
    static bool hideHints();
    // A recording starts (after the large-area question) and stops.
    void startRecording();
    void stopRecording();
    // The file of the stopped recording is closed: the display shows it.
    void finishVideo(bool failed);
    // Frames of a stopped recording are still being written: waits for them with the progress
    // showing, so that the program never ends with a file half-written.
    void waitForEncoding();
    // Starts the frame timer for the next frame due.
    void scheduleNextFrame();
    // The options dialog's OK changed the settings: what shows them follows at once.
    void optionsApplied();
    // A drag or an arrow key on the target frame changed the target: its notice shows anew.
    void targetEdited(FrameEdit edit);
    // Takes the notices off the screen: the notice window and the tray's message.
    void hideNotices();

    // The photo flow's window side.
    bool hideWindows() override;
    void wait(std::uint32_t ms) override;
    void beforeGrab() override;
    bool mouseButtonHeld() override;
    void grabbed() override;
    void keepResponsive() override;
    void message(const std::string& text) override;
    void showPhoto(const Bitmap& picture) override;
    void finished() override;
    void beforeSave() override;
    void saved(const std::string& path) override;

    // The input watch's events.
    void OnKeyNative(int KeyCode, const TXoltKeyInfo& Info) override;
    void OnMouseDown(const InputMouseButton& button) override;
    void OnMouseUp(const InputMouseButton& button) override;

    Environment m_env;
    CaptureState m_state;
    PhotoFlow m_photo;
    std::unique_ptr<CaptureSound> m_sound;
    std::unique_ptr<Recorder> m_recorder;
    QImage m_shutterUp; // the shutter's own up bitmap, kept for blinking
    int m_shutBtnTimerTag = 0;
    std::string m_lastPhotoFile;
    std::unique_ptr<CameraSave> m_save;
    // The photo under way was taken and shown: its end shows the preview.
    bool m_photoShown = false;
};

} // namespace tvx
