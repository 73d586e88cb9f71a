/*
 * Shows the camera's last photo or video in a small popup near the pointer and forwards clicks on
 * its four words to the camera window. ShowPreview refreshes the content and places the window,
 * then calls appear at once or leaves that to PopupTimer. appear shows the window, fading in
 * through m_fade where m_compositing says a fade can be seen, and then starts HideTimer.
 * HideTimerTimer fades the window out and hides it, while enterEvent and leaveEvent stop and
 * restart HideTimer. One animation serves both fades, so stopFade must run before each new fade to
 * drop the finished handler of the last one.
 */
#include "TPopupForm.h"

#include "PopupLayout.h"
#include "PopupPlacement.h"
#include "TMainForm.h"
#include "TarvexSteps.h"
#include "appshell/ExceptionEdge.h"
#include "widgets/ClickLabel.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace tvx {

namespace {

// Both the fade-in and the fade-out take this long.
constexpr int FadeMs = 500;

QRect place(const popup::Box& box) {
    return QRect(box.x, box.y, box.w, box.h);
}

// Loads from the program's Qt resources; a name with no resource behind it gives a null image,
// which paints nothing.
QImage picture(const QString& name) {
    return QImage(QStringLiteral(":/tarvex/") + name);
}

} // namespace

// FormCreate runs last because it changes HideTimer's interval, so the timer must already exist.
TPopupForm::TPopupForm(TMainForm& camera, bool newShell, std::function<bool()> compositing,
                       QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint),
      m_camera(camera), m_compositing(std::move(compositing)) {
    setWindowTitle(QStringLiteral("Tarvex"));
    // ShowPreview passes width() and height() to the placement, so this fixed size is the size
    // that gets placed.
    setFixedSize(popup::Width, popup::Height);
    // A preview does not take the keyboard from what the user is typing into.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // Created first, so the children made after it are stacked above it.
    BackImage = new PictureBox(this);
    BackImage->setGeometry(0, 0, popup::Width, popup::Height);
    BackImage->SetPicture(picture(QStringLiteral("popup.png")));
    // The photo and video views share the Display box; showEvent makes only one of them visible,
    // according to the mode.
    DisplayImage = new PictureBox(this);
    DisplayImage->setGeometry(place(popup::Display));
    DisplayImage->SetCenter(true);
    DisplayImage->SetProportional(true);
    DisplayImage->hide();
    VideoDisplay = new TBOADisplay(this);
    VideoDisplay->SetActivate(false);
    VideoDisplay->SetAutoSize(false);
    VideoDisplay->SetCenter(true);
    VideoDisplay->SetProportional(true);
    VideoDisplay->SetColor(Qt::black);
    VideoDisplay->setGeometry(place(popup::Display));
    VideoDisplay->hide();

    // The references let the loops below fill in the member pointers for each word.
    struct Word {
        PictureBox*& image;
        ClickLabel*& button;
        popup::Box box;
        PopupFormStep enter, leave;
        int resource;
        void (TPopupForm::*click)();
    };
    // Each resource number names the word's lit picture: entering CameraBtn loads "2001.png".
    const Word words[] = {
        {CameraImg, CameraBtn, popup::Camera, PopupFormStep::CameraBtnMouseEnter,
         PopupFormStep::CameraBtnMouseLeave, 2001, &TPopupForm::CameraBtnClick},
        {SaveImg, SaveBtn, popup::Save, PopupFormStep::SaveBtnMouseEnter,
         PopupFormStep::SaveBtnMouseLeave, 2002, &TPopupForm::SaveBtnClick},
        {CopyImg, CopyBtn, popup::Copy, PopupFormStep::CopyBtnMouseEnter,
         PopupFormStep::CopyBtnMouseLeave, 2003, &TPopupForm::CopyBtnClick},
        {ExitImg, ExitBtn, popup::Exit, PopupFormStep::ExitBtnMouseEnter,
         PopupFormStep::ExitBtnMouseLeave, 2004, &TPopupForm::ExitBtnClick},
    };
    // Every picture is created before any button, so the later-created buttons stack above all the
    // pictures and get the mouse.
    for (const Word& w : words) {
        w.image = new PictureBox(this);
        w.image->setGeometry(place(w.box));
    }
    // The buttons lie over the pictures.
    for (const Word& w : words) {
        w.button = new ClickLabel(this);
        w.button->setGeometry(place(w.box));
        w.button->setCursor(Qt::PointingHandCursor);
        // These are copied into locals because the lambdas capture by value and outlive the local
        // words array.
        PictureBox* image = w.image;
        ClickLabel* button = w.button;
        const int resource = w.resource;
        const PopupFormStep enter = w.enter;
        const PopupFormStep leave = w.leave;
        connect(button, &ClickLabel::entered, this, guard([image, button, resource, enter] {
                    RecordStep(enter);
                    // A disabled word (Copy, for a video) does not light up.
                    if (button->isEnabled())
                        image->SetPicture(picture(QStringLiteral("%1.png").arg(resource)));
                }));
        // A null image clears the word back to the unlit background.
        connect(button, &ClickLabel::left, this, guard([image, leave] {
                    RecordStep(leave);
                    image->SetPicture(QImage());
                }));
        connect(button, &ClickLabel::clicked, this, guard(this, w.click));
    }

    // This is the hover delay: PopupTimerTimer stops the timer on its first tick, so it fires
    // once.
    PopupTimer = new QTimer(this);
    PopupTimer->setInterval(1000);
    connect(PopupTimer, &QTimer::timeout, this, guard(this, &TPopupForm::PopupTimerTimer));
    // This is 1000 ms after fade-in or leave, or 2000 ms once FormCreate has run without newShell.
    HideTimer = new QTimer(this);
    HideTimer->setInterval(1000);
    connect(HideTimer, &QTimer::timeout, this, guard(this, &TPopupForm::HideTimerTimer));
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(FadeMs);
    FormCreate(newShell);
}

TPopupForm::~TPopupForm() = default;

void TPopupForm::FormCreate(bool newShell) {
    RecordStep(PopupFormStep::FormCreate);
    // Without fading it stays a little longer.
    if (!newShell) HideTimer->setInterval(2000);
}

void TPopupForm::ShowPreview(bool delayed) {
    RecordStep(PopupFormStep::ShowPreview);
    const CaptureState& state = m_camera.state();
    // The content is left untouched as well while the camera window shows or a capture runs.
    if (m_camera.isVisible() || state.Busy) return;
    if (state.VideoMode) {
        // The file may have been deleted since (the files manager deletes videos): nothing to
        // play then, rather than an error under the pointer.
        const QString file = m_camera.VideoDisplay->FileName();
        // A missing file gives an empty name, which plays nothing; the name is set only when it
        // changes, so a file already loaded is not reloaded.
        const QString shown = !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
        if (shown != VideoDisplay->FileName()) VideoDisplay->SetFileName(shown);
    } else {
        DisplayImage->SetPicture(m_camera.DisplayPhoto->Picture());
    }
    // An open popup takes the new content but keeps its place and its timers.
    if (isVisible()) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, an empty area of 0,0,0,0 is passed to the placement.
    const QRect area = screen ? screen->geometry() : QRect();
    const QPoint pointer = QCursor::pos();
    // The area is given as left, top and right and bottom edges one past the last pixel (left +
    // width).
    const Point at = PreviewPopupPlace(
        {pointer.x(), pointer.y()}, {width(), height()},
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    move(at.X, at.Y);
    if (delayed) {
        PopupTimer->start();
        return;
    }
    appear();
}

void TPopupForm::CancelPendingPreview() {
    RecordStep(PopupFormStep::CancelPendingPreview);
    PopupTimer->stop();
}

// The state is checked again because the camera may have shown or started a capture during the
// second of waiting.
void TPopupForm::PopupTimerTimer() {
    RecordStep(PopupFormStep::PopupTimerTimer);
    PopupTimer->stop();
    if (m_camera.isVisible() || m_camera.state().Busy || isVisible()) return;
    appear();
}

void TPopupForm::appear() {
    // This drops a running fade-out and its hide handler, so that the hide does not land on the
    // new showing.
    stopFade();
    // An unset compositing callback counts as no compositing.
    if (m_compositing && m_compositing()) {
        setWindowOpacity(0.0);
        show();
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        // The time to stay counts from the end of the fade.
        m_fade->disconnect(this);
        // If the pointer arrived during the fade-in, HideTimer stays off; leaveEvent starts it
        // later.
        connect(m_fade, &QPropertyAnimation::finished, this, guard([this] {
                    if (!m_pointerOver) HideTimer->start();
                }));
        m_fade->start();
        return;
    }
    setWindowOpacity(1.0);
    show();
    HideTimer->start();
}

void TPopupForm::HideTimerTimer() {
    RecordStep(PopupFormStep::HideTimerTimer);
    // The timer repeats, so stopping it makes each showing end once.
    HideTimer->stop();
    if (!isVisible()) return;
    if (m_compositing && m_compositing()) {
        stopFade();
        // The fade starts from the current opacity, which lies below 1.0 if a fade-in was still
        // running.
        m_fade->setStartValue(windowOpacity());
        m_fade->setEndValue(0.0);
        // This handler stays connected until the next stopFade removes it.
        connect(m_fade, &QPropertyAnimation::finished, this, guard([this] { hide(); }));
        m_fade->start();
        return;
    }
    hide();
}

void TPopupForm::stopFade() {
    m_fade->stop();
    // This removes every handler this window has on m_fade, such as a pending hide or HideTimer
    // start, before the animation is reused.
    m_fade->disconnect(this);
}

void TPopupForm::hideNow() {
    PopupTimer->stop();
    HideTimer->stop();
    stopFade();
    hide();
}

void TPopupForm::CameraBtnClick() {
    RecordStep(PopupFormStep::CameraBtnClick);
    m_camera.showCamera();
    hideNow();
}

void TPopupForm::SaveBtnClick() {
    RecordStep(PopupFormStep::SaveBtnClick);
    // In video mode the popup goes away first and the camera window shows; a photo save leaves the
    // popup where it is.
    if (m_camera.state().VideoMode) {
        // The video's save shows its progress on the camera window.
        m_camera.showCamera();
        hideNow();
    }
    m_camera.SaveButtonClick();
}

void TPopupForm::CopyBtnClick() {
    RecordStep(PopupFormStep::CopyBtnClick);
    m_camera.CopyButtonClick();
}

void TPopupForm::ExitBtnClick() {
    RecordStep(PopupFormStep::ExitBtnClick);
    m_camera.close();
}

void TPopupForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guarded([&] {
        RecordStep(PopupFormStep::FormShow);
        const bool video = m_camera.state().VideoMode;
        // Copy is disabled for a video, and the enter handler checks this so the word does not
        // light.
        CopyBtn->setEnabled(!video);
        VideoDisplay->setVisible(video);
        DisplayImage->setVisible(!video);
        // Playback begins only when ShowPreview found an existing file.
        if (video && !VideoDisplay->FileName().isEmpty()) VideoDisplay->SetActivate(true);
    });
}

void TPopupForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    guarded([&] {
        RecordStep(PopupFormStep::FormHide);
        VideoDisplay->SetActivate(false);
        m_pointerOver = false;
        // The opacity is reset so that a later plain appear, which does not set it, is not left
        // transparent after a fade-out.
        setWindowOpacity(1.0);
    });
}

void TPopupForm::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    guarded([&] {
        RecordStep(PopupFormStep::MouseEnter);
        m_pointerOver = true;
        HideTimer->stop();
        // Caught while fading out: it stays.
        if (m_fade->state() == QAbstractAnimation::Running &&
            m_fade->endValue().toDouble() == 0.0) {
            stopFade();
            setWindowOpacity(1.0);
        }
    });
}

void TPopupForm::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    guarded([&] {
        RecordStep(PopupFormStep::MouseLeave);
        m_pointerOver = false;
        // The full HideTimer interval counts again from the moment the pointer leaves.
        if (isVisible()) HideTimer->start();
    });
}

} // namespace tvx
