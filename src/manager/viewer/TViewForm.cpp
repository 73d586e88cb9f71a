#include "manager/viewer/TViewForm.h"

#include "appshell/ExceptionEdge.h"
#include "appshell/Prompts.h"
#include "core/image/BmpReader.h"
#include "manager/CentredPlacement.h"
#include "manager/viewer/LevelMeter.h"
#include "manager/viewer/StockAudioPlayer.h"
#include "manager/viewer/ViewFormSteps.h"
#include "manager/viewer/ViewerSize.h"
#include "widgets/BitmapImage.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>

#include <exception>

namespace tvx::manager {

namespace {

const QString InvalidFileText = QStringLiteral("Invalid file.");
// What sound mixers show for the viewer's sounds: the program's title.
const std::string SoundClientName = "Tarvex Files Manager";

} // namespace

TViewForm::TViewForm(QWidget* browser, Prompts& prompts)
    : QWidget(browser, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_browser(browser), m_prompts(prompts) {
    RecordStep(ViewFormStep::FormCreate);
    setObjectName(QStringLiteral("ViewForm"));
    setWindowTitle(QStringLiteral("Viewing"));

    Img = new PictureBox(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->SetCenter(true);
    Img->SetProportional(true);
    Img->hide();

    BOAD = new TBOADisplay(this);
    BOAD->setObjectName(QStringLiteral("BOAD"));
    BOAD->SetActivate(false);
    BOAD->SetCenter(true);
    BOAD->SetProportional(true);
    BOAD->hide();

    // The meter is a picture of the client area's size drawn at its top left corner.
    Aud = new PictureBox(this);
    Aud->setObjectName(QStringLiteral("Aud"));

    AudioPlayer = new StockAudioPlayer(SoundClientName, this);
    AudioPlayer->setObjectName(QStringLiteral("StockAudioPlayer"));
    AudioPlayer->SetBufferLength(100);
    connect(AudioPlayer, &StockAudioPlayer::Level, this,
            guard(this, &TViewForm::StockAudioPlayerLevel));
    connect(AudioPlayer, &StockAudioPlayer::Deactivate, this,
            guard(this, &TViewForm::StockAudioPlayerDeactivate));
    layOut();
}

TViewForm::~TViewForm() {
    RecordStep(ViewFormStep::FormDestroy);
}

void TViewForm::ShowSelectedFile(const FileSelection& selection) {
    RecordStep(ViewFormStep::OpenFile);
    if (selection.names.isEmpty()) return;
    setWindowTitle(QFileInfo(selection.names.first()).fileName());
    const QString path = selection.path(0);
    if (path == m_pathOnShow) return;

    hide(); // runs FormHide when the window was visible
    m_pathOnShow = path;
    try {
        openFile(path, selection.kind);
    } catch (const std::exception&) {
        // Nothing stays open or playing, and the file is not on show: viewing it again tries
        // again instead of finding it "already on show" in a hidden window.
        FormHide();
        Img->SetPicture(QImage());
        m_prompts.message(InvalidFileText, Prompts::Icon::Error);
        return;
    }
    // Shown anew, the window comes up on top; always on top, it stays there.
    show();
    activateWindow();
}

void TViewForm::openFile(const QString& path, FileKind kind) {
    // By the kind of list the browser shows, not by the file's own extension.
    Img->setVisible(kind == FileKind::Photo);
    BOAD->setVisible(kind == FileKind::Video);
    Aud->setVisible(kind == FileKind::Sound);
    switch (kind) {
    case FileKind::Photo: {
        const Bitmap picture = loadBmp(LocalPath(path));
        Img->SetPicture(imageOfBitmap(picture));
        fitToScreen(QSize(picture.width(), picture.height()));
        break;
    }
    case FileKind::Video:
        // Unaligned, the control takes the animation's size as it opens it.
        m_videoFills = false;
        BOAD->SetFileName(path);
        fitToScreen(QSize(BOAD->AnimationWidth(), BOAD->AnimationHeight()));
        // From the first frame, without end; from now on drawn centred in the whole client
        // area, scaled down to fit and never up.
        BOAD->SetActivate(true);
        m_videoFills = true;
        layOut();
        break;
    case FileKind::Sound:
        resize(SoundClientSize);
        Aud->SetPicture(DrawLevelMeter(SoundClientSize, 0));
        // A new sound stops the one before; no device stays open to wait for.
        AudioPlayer->PlayFile(path);
        break;
    }
}

void TViewForm::fitToScreen(QSize content) {
    RecordStep(ViewFormStep::FitToScreen);
    const QScreen* screen = m_browser ? m_browser->screen() : this->screen();
    const ViewerSize fitted = ViewerSizeFor(content, screen->size());
    if (!fitted.outer) {
        resize(fitted.size);
        return;
    }
    // The frame's size is known once the window manager has framed the window; before that the
    // window is taken as frameless.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize((fitted.size - frame).expandedTo(QSize(1, 1)));
}

void TViewForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

void TViewForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Not when the window manager takes the window away (another desktop): only a hide of
    // ours, the close box's included, ends the viewing.
    if (!event->spontaneous()) guarded([this] { FormHide(); });
}

void TViewForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TViewForm::FormShow() {
    RecordStep(ViewFormStep::FormShow);
    if (m_browser) move(CentredOn(m_browser->frameGeometry(), frameGeometry().size()));
}

void TViewForm::FormHide() {
    RecordStep(ViewFormStep::FormHide);
    BOAD->SetActivate(false);
    m_videoFills = false;
    BOAD->SetFileName(QString());
    m_pathOnShow.clear();
    if (AudioPlayer->Active()) AudioPlayer->Stop();
}

void TViewForm::StockAudioPlayerLevel(int level) {
    RecordStep(ViewFormStep::StockAudioPlayerLevel);
    Aud->SetPicture(DrawLevelMeter(size(), level / 100.0));
}

void TViewForm::StockAudioPlayerDeactivate() {
    RecordStep(ViewFormStep::StockAudioPlayerDeactivate);
    // The sound loops while it is on show.
    if (!m_pathOnShow.isEmpty() && isVisible()) AudioPlayer->PlayAgain();
}

void TViewForm::layOut() {
    Img->setGeometry(rect());
    Aud->setGeometry(rect());
    if (m_videoFills) BOAD->setGeometry(rect());
}

} // namespace tvx::manager
