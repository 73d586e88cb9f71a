/*
 * Builds the Auto Save tab's controls at fixed positions: three path rows with Brows buttons, then
 * a row for the age limit on old files. load fills the controls from AutoSaveOptions and options()
 * reads them back, so the dialog can round-trip the values. The Brows buttons let the user choose
 * a directory through Prompts and write the choice into the matching edit.
 */
#include "widgets/AutoSavePage.h"

#include "appshell/ExceptionEdge.h"
#include "appshell/Prompts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tvx {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

// top is the y of the first row inside the page, so the owner can set the page's vertical offset.
AutoSavePage::AutoSavePage(Prompts& prompts, int top, QWidget* parent)
    : QWidget(parent), m_prompts(prompts) {
    // Rows 32 pixels apart; labels sit 4 pixels below their edit's top so the texts line up.
    auto row = [&](int index, const char* caption, QLabel*& label, QLineEdit*& edit,
                   QPushButton*& button, int buttonLeft) {
        // Row 2 (Audio) starts at top + 64, and the age-limit row follows at top + 96, as row
        // index 3.
        const int y = top + 32 * index;
        label = new QLabel(QString::fromLatin1(caption), this);
        label->setGeometry(8, y + 4, 56, 13);
        edit = new QLineEdit(this);
        edit->setGeometry(64, y, 257, 21);
        button = new QPushButton(QStringLiteral("Brows"), this);
        button->setGeometry(buttonLeft, y, 41, 21);
        label->setBuddy(edit);
    };
    row(0, "Photo Path:", PhotoLbl, AutoSavePhotoPath, AutoSavePhotoBrows, 321);
    row(1, "Video Path:", VideoLbl, AutoSaveVideoPath, AutoSaveVideoBrows, 320);
    row(2, "Audio Path:", AudioLbl, AutoSaveAudioPath, AutoSaveAudioBrows, 320);

    const int y = top + 96;
    AutoSaveNo = new QLabel(QStringLiteral("Delete files created "), this);
    AutoSaveNo->setGeometry(8, y + 4, 96, 13);
    AutoSaveNumber = new QSpinBox(this);
    // The spin box keeps its value within this range, so load clamps a stored number that lies
    // outside it.
    AutoSaveNumber->setRange(int(AutoSaveNumberRange.low), int(AutoSaveNumberRange.high));
    AutoSaveNumber->setGeometry(104, y, 58, 21);
    AutoSaveNo->setBuddy(AutoSaveNumber);
    AutoSavePriod = new QComboBox(this);
    AutoSavePriod->addItems(
        {QStringLiteral("day(s)"), QStringLiteral("week(s)"), QStringLiteral("month(es)")});
    AutoSavePriod->setGeometry(168, y, 65, 21);
    AutoSaveLbl = new QLabel(QStringLiteral("ago automatically."), this);
    AutoSaveLbl->setGeometry(240, y + 4, 100, 13);

    connect(AutoSavePhotoBrows, &QPushButton::clicked, this,
            guard(this, &AutoSavePage::AutoSavePhotoBrowsClick));
    connect(AutoSaveVideoBrows, &QPushButton::clicked, this,
            guard(this, &AutoSavePage::AutoSaveVideoBrowsClick));
    connect(AutoSaveAudioBrows, &QPushButton::clicked, this,
            guard(this, &AutoSavePage::AutoSaveAudioBrowsClick));
}

void AutoSavePage::load(const AutoSaveOptions& options) {
    AutoSavePhotoPath->setText(text(options.PhotoPath));
    AutoSaveVideoPath->setText(text(options.VideoPath));
    AutoSaveAudioPath->setText(text(options.AudioPath));
    AutoSaveNumber->setValue(options.AutoSaveNumber);
    AutoSavePriod->setCurrentIndex(options.AutoSavePriod);
}

// This is the reverse of load; the texts are taken as typed, with no check that the directories
// exist.
AutoSaveOptions AutoSavePage::options() const {
    AutoSaveOptions options;
    options.PhotoPath = AutoSavePhotoPath->text().toStdString();
    options.VideoPath = AutoSaveVideoPath->text().toStdString();
    options.AudioPath = AutoSaveAudioPath->text().toStdString();
    options.AutoSaveNumber = AutoSaveNumber->value();
    // currentIndex is -1 when nothing is selected; that case is read as 0, the first period.
    options.AutoSavePriod = std::max(0, AutoSavePriod->currentIndex());
    return options;
}

// The edit's current text is the starting directory of the chooser; on an empty result, such as a
// cancel, the edit keeps its text.
void AutoSavePage::browse(QLineEdit* edit, const char* instruction) {
    if (const auto chosen =
            m_prompts.chooseDirectory(QString::fromLatin1(instruction), edit->text()))
        edit->setText(*chosen);
}

void AutoSavePage::AutoSavePhotoBrowsClick() {
    browse(AutoSavePhotoPath, "Choose Photo Path");
}
void AutoSavePage::AutoSaveVideoBrowsClick() {
    browse(AutoSaveVideoPath, "Choose Video Path");
}
void AutoSavePage::AutoSaveAudioBrowsClick() {
    browse(AutoSaveAudioPath, "Choose Audio Path");
}

} // namespace tvx
