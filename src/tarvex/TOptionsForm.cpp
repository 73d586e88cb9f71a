/*
 * The options dialog: five tabs of controls at fixed places made for the design size, filled from
 * the settings when the program shows it and read back when OK is pressed. A show that the program
 * asks for (not one from the window system) centres the dialog and runs FormShow, which loads an
 * OptionsValues from the settings and the store's run entry into the controls and sets which of
 * them are enabled. The check boxes work out the enabling again from the current values, and the
 * two AVI/WAV boxes mirror each other. OK checks the values, applies them to the settings, emits
 * applied, writes them to the store and accepts. ShowOptionsOnTab raises KeepOptionsTab so that
 * FormShow keeps the tab it chose instead of going back to Program.
 */
#include "tarvex/TOptionsForm.h"

#include "tarvex/SoundSettings.h"
#include "tarvex/TarvexSteps.h"

#include "appshell/ExceptionEdge.h"
#include "appshell/Prompts.h"
#include "core/settings/SettingsStore.h"
#include "widgets/AutoSavePage.h"
#include "widgets/ClickLabel.h"
#include "widgets/ColorBox.h"
#include "widgets/ShortcutEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>

#include <vector>

namespace tvx {

namespace {

// The dialog as designed; it may grow, never shrink below its minimum.
constexpr int DesignWidth = 401;
// resizeEvent keeps each margin by subtracting the design size: a dialog 500 wide gives the tabs
// 500 - (401 - 377) = 476.
constexpr int DesignHeight = 307;
// A tab's page at that size: what the controls' right edges are kept at a distance from.
constexpr int DesignPageWidth = 369;

// The tabs' pictures, in tab order: a camera, a picture, a film clapper, a guitar and a folder
// with a camera.
QIcon tabPicture(OptionsTab tab) {
    // The resource name carries the tab's number; tab 2 reads ":/tarvex/tab2.png".
    return QIcon(QPixmap(QStringLiteral(":/tarvex/tab%1.png").arg(int(tab))));
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The decimal point is used only when the locale gives exactly one ASCII character; a longer or
// non-ASCII point falls back to '.'.
char decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
}

// A tab's page whose wide controls keep their distance to its right edge when it grows.
class TabPage : public QWidget {
public:
    using QWidget::QWidget;

    void anchorRight(QWidget* control) {
        // The margin comes from the control's geometry when it is anchored, so anchorRight must
        // follow setGeometry. QRect::right() is x + width - 1, hence the - 1: a box at 8 that is
        // 353 wide has right 360 and a margin of 369 - 360 - 1 = 8.
        m_anchored.push_back({control, DesignPageWidth - control->geometry().right() - 1});
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // Each anchored control is widened or narrowed to keep its margin, and never goes below
        // 40: on a page 469 wide, a box at 8 with margin 8 becomes 453 wide.
        for (const auto& [control, margin] : m_anchored)
            control->resize(std::max(40, width() - margin - control->x()), control->height());
        QWidget::resizeEvent(event);
    }

private:
    std::vector<std::pair<QWidget*, int>> m_anchored;
};

QCheckBox* checkBox(TabPage* page, int top, const char* caption, bool checked) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), page);
    // 353 wide at x 8 leaves the 8-pixel right margin that anchorRight records.
    box->setGeometry(8, top, 353, 17);
    box->setChecked(checked);
    page->anchorRight(box);
    return box;
}

// A number edit with its up-down, keeping its value in the range.
QSpinBox* numberEdit(QWidget* page, int left, int top, NumberRange range, int value) {
    auto* edit = new QSpinBox(page);
    // The range is set before the value. QSpinBox starts at 0 to 99, and it clamps setValue to
    // whatever range it holds at that moment.
    edit->setRange(int(range.low), int(range.high));
    edit->setValue(value);
    edit->setGeometry(left, top, 65, 21);
    return edit;
}

QLabel* label(QWidget* page, int left, int top, const char* caption, QWidget* buddy = nullptr) {
    auto* lbl = new QLabel(QString::fromLatin1(caption), page);
    lbl->adjustSize();
    lbl->move(left, top);
    // Without a buddy the label is only placed; nothing is moved.
    if (!buddy) return lbl;
    lbl->setBuddy(buddy);
    // A face wider than the design's would run the caption into its field on the same row: the
    // field then starts after the caption, keeping its right edge inside the page.
    const bool sameRow = buddy->y() < top + lbl->height() && top < buddy->y() + buddy->height();
    const int needed = left + lbl->width() + 4;
    // Only a field to the right of the caption that starts before the caption's end plus 4 is
    // moved. For example, a caption at 8 that is 150 wide gives needed = 162, so a field at 144
    // that is 215 wide moves to 162. Its right edge would then be 376, past 360, so it is cut back
    // to 360 (the width stays at least 40).
    if (sameRow && buddy->x() > left && buddy->x() < needed) {
        QRect place = buddy->geometry();
        place.moveLeft(needed);
        const int rightmost = DesignPageWidth - 9;
        if (place.right() > rightmost) place.setRight(std::max(rightmost, place.left() + 40));
        buddy->setGeometry(place);
    }
    return lbl;
}

} // namespace

TOptionsForm::TOptionsForm(TarvexSettings& settings, const Environment& environment,
                           QWidget* parent)
    : QDialog(parent), m_settings(settings), m_env(environment) {
    setWindowTitle(QStringLiteral("Tarvex Options"));
    // A title without a close button or system menu: the dialog ends by OK, Cancel or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(400, 300);
    resize(DesignWidth, DesignHeight);
    // The controls stand at fixed places made for a small 8-point face; the desktop's larger
    // default would run the labels into their fields and the tabs off the tab bar.
    QFont small(QStringLiteral("Sans Serif"));
    small.setPointSize(8);
    setFont(small);
    createControls();
    FormCreate();
}

TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::createControls() {
    // The design geometry of the tabs; resizeEvent derives the later sizes from these numbers.
    PageControl = new QTabWidget(this);
    PageControl->setGeometry(8, 8, 377, 226);
    PageControl->setIconSize(QSize(16, 16));

    // The pages have no parent of their own; addTab hands them to the tab widget.
    auto* program = new TabPage;
    ProStartUp = checkBox(program, 16, "Load on Startup", false);
    ProMinimized = checkBox(program, 40, "Start Minimized", false);
    ProFlashRect = checkBox(program, 64, "Flash Capture Rectangle", true);
    ProCapCol = new ColorBox(program);
    ProCapCol->setGeometry(136, 83, 225, 22);
    // It is anchored after its geometry is set, so the margin it keeps is the design one.
    program->anchorRight(ProCapCol);
    // The label comes after its buddy so that it can push the buddy to the right when the caption
    // is too wide.
    ProLbl = label(program, 8, 88, "Capture Rectangle Color:", ProCapCol);
    ProHideDelay = numberEdit(program, 88, 112, HideDelayCsRange, 10);
    label(program, 8, 116, "Hide Delay (cs):", ProHideDelay);
    ShutShort = new ShortcutEdit(program);
    ShutShort->setGeometry(144, 144, 215, 21);
    label(program, 8, 148, "Shutter Button Shortcut Key:", ShutShort);
    PageControl->addTab(program, tabPicture(OptionsTab::Program), QStringLiteral("Program"));

    auto* photo = new TabPage;
    PhotoCursor = checkBox(photo, 16, "Draw Cursor on Image", false);
    PhotoSmooth = checkBox(photo, 40, "Smooth Contraction", true);
    PhotoTimer = numberEdit(photo, 64, 64, PhotoTimerCsRange, 0);
    label(photo, 8, 68, "Timer (cs): ", PhotoTimer);
    PhotoSound = checkBox(photo, 96, "Play Sound on Capture", true);
    PhotoSoundFile = new QLineEdit(photo);
    PhotoSoundFile->setGeometry(104, 120, 217, 21);
    label(photo, 8, 124, "Capture Sound File:", PhotoSoundFile);
    PhotoSoundBrows = new QPushButton(QStringLiteral("Brows"), photo);
    PhotoSoundBrows->setGeometry(321, 120, 41, 21);
    PageControl->addTab(photo, tabPicture(OptionsTab::Photo), QStringLiteral("Photo"));

    auto* video = new TabPage;
    VideoCursor = checkBox(video, 16, "Draw Cursor on Frames", true);
    VideoCurNot = checkBox(video, 40, "Draw cursor inverted when mouse key is down", false);
    VideoSmooth = checkBox(video, 64, "Smooth Contraction", false);
    VideoAVIWAV = checkBox(video, 88, "Include Audio to AVI files", true);
    VideoProc = checkBox(video, 112, "Process frames while recording", false);
    VideoFrameRate = numberEdit(video, 88, 136, VideoFrameRateCsRange, 10);
    label(video, 8, 140, "Frame Rate (cs):", VideoFrameRate);
    // The text is made for the spin box's starting value of 10; load sets it again from the stored
    // rate.
    VideoSpeed = new QLabel(text(VideoSpeedText(10, decimalSeparator())), video);
    VideoSpeed->setGeometry(8, 168, 353, 13);
    PageControl->addTab(video, tabPicture(OptionsTab::Video), QStringLiteral("Video"));

    auto* audio = new TabPage;
    AudioRecord = checkBox(audio, 16, "Record Audio", true);
    AudioAVIWAV = checkBox(audio, 40, "Include Audio to AVI files", true);
    AudioFormat = new QComboBox(audio);
    AudioFormat->setGeometry(104, 59, 257, 22);
    FormatLbl = label(audio, 8, 64, "Recording Format:", AudioFormat);
    SnLbl = new ClickLabel(audio);
    SnLbl->setText(QStringLiteral("Sounds and Audio Devices Properties"));
    SnLbl->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    SnLbl->setCursor(Qt::PointingHandCursor);
    SnLbl->adjustSize();
    SnLbl->move(8, 88);
    PageControl->addTab(audio, tabPicture(OptionsTab::Audio), QStringLiteral("Audio"));

    AutoSave = new AutoSavePage(*m_env.prompts, 16);
    PageControl->addTab(AutoSave, tabPicture(OptionsTab::AutoSave), QStringLiteral("Auto Save"));

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setGeometry(232, 240, 75, 25);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setGeometry(312, 240, 75, 25);

    connect(OK, &QPushButton::clicked, this, guard(this, &TOptionsForm::OKClick));
    // Cancel goes straight to reject, so it records no step.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ProFlashRect, &QCheckBox::clicked, this, guard(this, &TOptionsForm::ProFlashRectClick));
    connect(PhotoSound, &QCheckBox::clicked, this, guard(this, &TOptionsForm::PhotoSoundClick));
    connect(VideoCursor, &QCheckBox::clicked, this, guard(this, &TOptionsForm::VideoCursorClick));
    connect(AudioRecord, &QCheckBox::clicked, this, guard(this, &TOptionsForm::AudioRecordClick));
    connect(VideoAVIWAV, &QCheckBox::clicked, this, guard(this, &TOptionsForm::VideoAVIWAVClick));
    connect(AudioAVIWAV, &QCheckBox::clicked, this, guard(this, &TOptionsForm::AudioAVIWAVClick));
    // Both the value signal and the text signal refresh the speed text, and each records its own
    // step.
    connect(VideoFrameRate, &QSpinBox::valueChanged, this,
            guard(this, &TOptionsForm::VideoFrameRateClick));
    connect(VideoFrameRate, &QSpinBox::textChanged, this,
            guard(this, &TOptionsForm::VideoRateChange));
    connect(ShutShort, &ShortcutEdit::shortcutTyped, this,
            guard(this, &TOptionsForm::ShutShortKeyDown));
    connect(PhotoSoundBrows, &QPushButton::clicked, this,
            guard(this, &TOptionsForm::PhotoSoundBrowsClick));
    connect(SnLbl, &ClickLabel::clicked, this, guard(this, &TOptionsForm::SnLblClick));
}

void TOptionsForm::FormCreate() {
    RecordStep(OptionsFormStep::FormCreate);
    for (const std::string& line : RecordingFormatTexts(decimalSeparator()))
        AudioFormat->addItem(text(line));
    // A first colour for the box; every show replaces it with the stored one through load.
    ProCapCol->setSelected(255);
    // Cleared here so that the first plain showOptions opens on the Program tab.
    KeepOptionsTab = false;
    // Opening by itself when the auto-save directories failed is the camera window's part: it
    // calls ShowOptionsOnTab once its own start-up message has been shown.
}

int TOptionsForm::showOptions() {
    return exec();
}

int TOptionsForm::ShowOptionsOnTab(OptionsTab tab) {
    // Raised before exec because FormShow, which reads it, runs from the show event during exec.
    KeepOptionsTab = true;
    PageControl->setCurrentIndex(int(tab));
    return exec();
}

OptionsTab TOptionsForm::currentTab() const {
    return OptionsTab(PageControl->currentIndex());
}

void TOptionsForm::showEvent(QShowEvent* event) {
    // A dialog brought back from being minimized keeps what the user has edited.
    if (!event->spontaneous())
        guarded([this] {
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                // The dialog is centred in the primary screen's free area; without a primary
                // screen it stays where it was.
                move(area.center() - rect().center());
            }
            FormShow();
        });
    QDialog::showEvent(event);
}

void TOptionsForm::resizeEvent(QResizeEvent* event) {
    // Anchors: the tabs grow with the dialog; OK and Cancel keep to its bottom right corner.
    const int w = width(), h = height();
    // For a 500 by 400 dialog the tabs become 476 by 319, OK moves to (331, 333) and Cancel to
    // (411, 333).
    PageControl->setGeometry(8, 8, w - (DesignWidth - 377), h - (DesignHeight - 226));
    OK->move(w - (DesignWidth - 232), h - (DesignHeight - 240));
    Cancel->move(w - (DesignWidth - 312), h - (DesignHeight - 240));
    QDialog::resizeEvent(event);
}

void TOptionsForm::FormShow() {
    RecordStep(OptionsFormStep::FormShow);
    // The flag is cleared after use, so the next plain show starts on Program again.
    if (!KeepOptionsTab) PageControl->setCurrentIndex(int(OptionsTab::Program));
    KeepOptionsTab = false;
    // The loaded values are kept so that values() can give back the stored colour when the box
    // shows no item.
    m_loaded = OptionsValues::Load(m_settings, m_env.store->runEntryExists());
    load(m_loaded);
}

void TOptionsForm::load(const OptionsValues& v) {
    ProStartUp->setChecked(v.ProStartUp);
    ProMinimized->setChecked(v.ProMinimized);
    ProFlashRect->setChecked(v.ProFlashRect);
    ProCapCol->setSelected(v.ProCapCol);
    ProHideDelay->setValue(v.ProHideDelay);
    PhotoCursor->setChecked(v.PhotoCursor);
    PhotoTimer->setValue(v.PhotoTimer);
    PhotoSound->setChecked(v.PhotoSound);
    PhotoSoundFile->setText(text(v.PhotoSoundFile));
    PhotoSmooth->setChecked(v.PhotoSmooth);
    ShutShort->setText(text(v.ShutShort));
    VideoCursor->setChecked(v.VideoCursor);
    // One stored value drives both AVI/WAV boxes, which then stay mirrored by their click
    // handlers.
    VideoAVIWAV->setChecked(v.AVIWAV);
    AudioAVIWAV->setChecked(v.AVIWAV);
    VideoFrameRate->setValue(v.VideoFrameRate);
    VideoSpeed->setText(text(VideoSpeedText(v.VideoFrameRate, decimalSeparator())));
    VideoCurNot->setChecked(v.VideoCurNot);
    VideoSmooth->setChecked(v.VideoSmooth);
    VideoProc->setChecked(v.VideoProc);
    AudioRecord->setChecked(v.AudioRecord);
    AudioFormat->setCurrentIndex(v.AudioFormat);
    AutoSave->load(v.AutoSave);
    // The enabling is read from values(), that is from the controls, so it must follow every
    // setter above.
    applyEnabling();
}

OptionsValues TOptionsForm::values() const {
    OptionsValues v;
    v.ProStartUp = ProStartUp->isChecked();
    v.ProMinimized = ProMinimized->isChecked();
    v.ProFlashRect = ProFlashRect->isChecked();
    // A stored colour that the list does not hold shows no item; it stays as it is rather than
    // turning into whatever an empty list reports.
    v.ProCapCol = ProCapCol->currentIndex() >= 0 ? ProCapCol->selected() : m_loaded.ProCapCol;
    v.ProHideDelay = ProHideDelay->value();
    v.ShutShort = ShutShort->text().toStdString();
    v.PhotoCursor = PhotoCursor->isChecked();
    v.PhotoSmooth = PhotoSmooth->isChecked();
    v.PhotoTimer = PhotoTimer->value();
    v.PhotoSound = PhotoSound->isChecked();
    v.PhotoSoundFile = PhotoSoundFile->text().toStdString();
    v.VideoCursor = VideoCursor->isChecked();
    v.VideoCurNot = VideoCurNot->isChecked();
    v.VideoSmooth = VideoSmooth->isChecked();
    v.AVIWAV = VideoAVIWAV->isChecked();
    v.VideoProc = VideoProc->isChecked();
    v.VideoFrameRate = VideoFrameRate->value();
    v.AudioRecord = AudioRecord->isChecked();
    // With no format selected (index -1), format 0 is stored.
    v.AudioFormat = std::max(0, AudioFormat->currentIndex());
    v.AutoSave = AutoSave->options();
    return v;
}

void TOptionsForm::applyEnabling() {
    // Every enabled state is derived from the whole set of current values, not only from the box
    // that was clicked.
    const OptionsEnabling enabled = OptionsEnabling::For(values());
    ProCapCol->setEnabled(enabled.ProCapCol);
    ProLbl->setEnabled(enabled.ProCapCol);
    PhotoSoundFile->setEnabled(enabled.PhotoSoundFile);
    PhotoSoundBrows->setEnabled(enabled.PhotoSoundFile);
    VideoCurNot->setEnabled(enabled.VideoCurNot);
    VideoAVIWAV->setEnabled(enabled.AVIWAV);
    AudioAVIWAV->setEnabled(enabled.AVIWAV);
}

void TOptionsForm::ProFlashRectClick() {
    RecordStep(OptionsFormStep::ProFlashRectClick);
    applyEnabling();
}
void TOptionsForm::PhotoSoundClick() {
    RecordStep(OptionsFormStep::PhotoSoundClick);
    applyEnabling();
}
void TOptionsForm::VideoCursorClick() {
    RecordStep(OptionsFormStep::VideoCursorClick);
    applyEnabling();
}
void TOptionsForm::AudioRecordClick() {
    RecordStep(OptionsFormStep::AudioRecordClick);
    applyEnabling();
}
void TOptionsForm::VideoAVIWAVClick() {
    RecordStep(OptionsFormStep::VideoAVIWAVClick);
    // setChecked does not emit clicked, so mirroring the other box cannot call this handler back.
    // The mirror handlers leave the enabling as it is.
    AudioAVIWAV->setChecked(VideoAVIWAV->isChecked());
}
void TOptionsForm::AudioAVIWAVClick() {
    RecordStep(OptionsFormStep::AudioAVIWAVClick);
    VideoAVIWAV->setChecked(AudioAVIWAV->isChecked());
}

void TOptionsForm::VideoFrameRateClick() {
    RecordStep(OptionsFormStep::VideoFrameRateClick);
    // The speed text follows the number the spin box holds now, with the locale's decimal point.
    VideoSpeed->setText(text(VideoSpeedText(VideoFrameRate->value(), decimalSeparator())));
}

void TOptionsForm::VideoRateChange() {
    RecordStep(OptionsFormStep::VideoRateChange);
    VideoSpeed->setText(text(VideoSpeedText(VideoFrameRate->value(), decimalSeparator())));
}

void TOptionsForm::ShutShortKeyDown() {
    RecordStep(OptionsFormStep::ShutShortKeyDown);
}

void TOptionsForm::PhotoSoundBrowsClick() {
    RecordStep(OptionsFormStep::PhotoSoundBrowsClick);
    // When the chooser yields nothing, the field keeps its text.
    if (const auto chosen =
            m_env.prompts->chooseFile(PhotoSoundFile->text(), QStringLiteral("WAV Audio (*.wav)")))
        PhotoSoundFile->setText(*chosen);
}

void TOptionsForm::SnLblClick() {
    OpenSoundSettings(*m_env.prompts);
}

void TOptionsForm::OKClick() {
    RecordStep(OptionsFormStep::OKClick);
    const OptionsValues chosen = values();
    // check yields a message only on failure; the dialog then stays open and nothing is applied or
    // written.
    if (const auto failed = chosen.check()) {
        m_env.prompts->message(text(*failed), Prompts::Icon::Error);
        return;
    }
    // The settings are applied before applied is emitted, so its receivers read the new values.
    chosen.apply(m_settings);
    emit applied();
    // A store that cannot be written leaves the applied values in effect for this run.
    m_settings.WriteOptions(*m_env.store, chosen.ProStartUp, m_env.programFile);
    // accept ends exec with Accepted, which showOptions and ShowOptionsOnTab return.
    accept();
}

} // namespace tvx
