/*
 * Builds the wave format dialog: a fixed list of the standard formats, with OK and Cancel.
 * selectFormat and selectedFormat convert between format numbers, which start at 1, and list
 * indexes, which start at 0. The texts use the user's decimal separator. Each show places the
 * dialog near the lower right of its screen's work area.
 */
#include "manager/save/TWavForm.h"

#include "ManagerSaveSteps.h"
#include "appshell/ExceptionEdge.h"
#include "core/formats/WaveFormat.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

namespace tvx {

namespace {

constexpr int StandardFormats = 20;

// The user's decimal separator, as one character of the format texts.
char decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // Falls back to '.' when the locale's separator is longer than one character or not ASCII,
    // since the texts are built from single bytes.
    return point.size() == 1 && point[0].unicode() < 0x80 ? char(point[0].unicode()) : '.';
}

} // namespace

TWavForm::TWavForm(QWidget* parent) : QDialog(parent) {
    RecordStep(ManagerSaveStep::WavFormCreate);
    setWindowTitle(QStringLiteral("Convert wave format"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(225, 89);
    Label1 = new QLabel(QStringLiteral("Format:"), this);
    Label1->move(8, 8);
    Fmt = new QComboBox(this);
    Fmt->setGeometry(8, 27, 209, 21);
    Fmt->setEditable(false);
    const char separator = decimalSeparator();
    // Entry i holds format number i + 1.
    for (int number = 1; number <= StandardFormats; ++number)
        Fmt->addItem(QString::fromStdString(WaveFormatText(StandardWaveFormat(number), separator)));
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setGeometry(64, 56, 75, 25);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setGeometry(144, 56, 75, 25);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TWavForm::selectedFormat() const {
    // An index of -1 (nothing selected) gives 0.
    return Fmt->currentIndex() + 1;
}

void TWavForm::selectFormat(int number) {
    // e.g. 5 selects index 4, while 0 or 21 selects -1, which clears the selection.
    Fmt->setCurrentIndex(number >= 1 && number <= StandardFormats ? number - 1 : -1);
}

void TWavForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([&] {
        RecordStep(ManagerSaveStep::WavFormShow);
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect work = screen->availableGeometry();
        // e.g. a work area of 1920 x 1040 at the origin puts the 225 x 89 dialog at (1545, 901).
        move(work.left() + work.width() - width() - 150,
             work.top() + work.height() - height() - 50);
    });
}

} // namespace tvx
