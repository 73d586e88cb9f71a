#pragma once

#include <QWidget>

#include <functional>

class QPropertyAnimation;
class QTimer;

namespace tvx {

class ClickLabel;
class PictureBox;
class TBOADisplay;
class TMainForm;

// The preview popup: while the camera window is hidden, the last photo or video in a small
// borderless window at the pointer, with the words Camera, Save, Copy and Exit along its bottom,
// which light up under the pointer and run the camera's commands. It appears at once after a
// capture, or after a second of the pointer resting on the tray icon, fades in and out where a
// compositing manager can show it (appears and vanishes plainly otherwise), and goes one
// HideTimer interval after it appeared or after the pointer left it.
class TPopupForm : public QWidget {
    Q_OBJECT
public:
    // `compositing` tells whether a fade can be seen at this moment.
    TPopupForm(TMainForm& camera, bool newShell, std::function<bool()> compositing,
               QWidget* parent = nullptr);
    ~TPopupForm() override;

    // Shows the camera's last capture: at once, or after PopupTimer when `delayed`. Nothing
    // while the camera window shows or a capture runs; a popup already shown only takes the
    // fresh content.
    void ShowPreview(bool delayed);
    void CancelPendingPreview();
    void PopupTimerTimer();
    void HideTimerTimer();
    // Off the screen at once, with no fade: a capture begins.
    void hideNow();

    void CameraBtnClick();
    void SaveBtnClick();
    void CopyBtnClick();
    void ExitBtnClick();

    PictureBox* BackImage;
    PictureBox* DisplayImage;
    TBOADisplay* VideoDisplay;
    PictureBox* CameraImg;
    PictureBox* SaveImg;
    PictureBox* CopyImg;
    PictureBox* ExitImg;
    ClickLabel* CameraBtn;
    ClickLabel* SaveBtn;
    ClickLabel* CopyBtn;
    ClickLabel* ExitBtn;
    QTimer* PopupTimer;
    QTimer* HideTimer;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void FormCreate(bool newShell);
    // Step 5 of ShowPreview and PopupTimerTimer: shown, fading in when it can be seen.
    void appear();
    void stopFade();

    TMainForm& m_camera;
    std::function<bool()> m_compositing;
    QPropertyAnimation* m_fade;
    bool m_pointerOver = false;
};

} // namespace tvx
