/*
 * Builds the "Gif Options" dialog: a check box that turns transparency on and a colour box that
 * picks the transparent colour, with a last "custom" entry that opens a colour chooser. The box
 * stays disabled until the check box is ticked. Each show resets the check box and places the
 * dialog near the bottom-right of the work area. After OK, transparentColour reads the chosen
 * colour back, or nothing when the box is unticked. Each handler records its step number from the
 * Steps the owner passed in.
 */
#include "widgets/TGifForm.h"

#include "appshell/ExceptionEdge.h"
#include "core/text/StepTrace.h"
#include "widgets/ColorBox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace tvx {

namespace {

constexpr int ItemHeight = 16;

QColor qtColour(TColor colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

std::optional<TColor> desktopColourDialog(QWidget* parent, TColor start) {
    const QColor chosen = QColorDialog::getColor(qtColour(start), parent);
    // QColorDialog::getColor returns an invalid colour when the user cancels, which becomes
    // "nothing chosen".
    if (!chosen.isValid()) return std::nullopt;
    return RGB(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()),
               std::uint8_t(chosen.blue()));
}

} // namespace

TGifForm::TGifForm(const Steps& steps, int rightMargin, QWidget* parent)
    : QDialog(parent), m_steps(steps), m_rightMargin(rightMargin) {
    RecordStep(m_steps.create);
    setWindowTitle(QStringLiteral("Gif Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(169, 105);

    TraCh = new QCheckBox(QStringLiteral("Transparent "), this);
    TraCh->setGeometry(8, 16, 153, 17);
    TraCol = new ColorBox(this);
    TraCol->setGeometry(8, 40, 153, 22);
    TraCol->setIconSize(QSize(ItemHeight, ItemHeight));
    // The named colours come from ColorBox; the last entry holds a colour the user picks.
    TraCol->addItem(
        QString::fromLatin1(CustomColourText.data(), qsizetype(CustomColourText.size())),
        int(CustomColourStart));
    // The custom entry was just appended, so it is the last item; TraColChange compares against
    // this index.
    m_customIndex = TraCol->count() - 1;
    TraCol->setSelected(std::int32_t(DefaultTransparentColour));
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setGeometry(8, 72, 75, 25);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setGeometry(88, 72, 75, 25);

    chooseColour = [this](TColor start) { return desktopColourDialog(this, start); };
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(TraCh, &QCheckBox::clicked, this, guard(this, &TGifForm::TraChClick));
    connect(TraCol, &QComboBox::activated, this, guard(this, &TGifForm::TraColChange));
}

std::optional<TColor> TGifForm::transparentColour() const {
    if (!TraCh->isChecked()) return std::nullopt;
    return TColor(TraCol->selected());
}

void TGifForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([&] {
        RecordStep(m_steps.show);
        TraCh->setChecked(false);
        TraCol->setEnabled(false);
        // Falls back to the primary screen while the widget has no screen yet; with neither, the
        // dialog stays where it is.
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect work = screen->availableGeometry();
        // Example: a work area at 0,0 of 1920x1040 and a right margin of 10 give x = 1920 - 169 -
        // 10 = 1741 and y = 1040 - 105 - 50 = 885.
        move(work.left() + work.width() - width() - m_rightMargin,
             work.top() + work.height() - height() - 50);
    });
}

void TGifForm::TraChClick() {
    RecordStep(m_steps.traChClick);
    TraCol->setEnabled(TraCh->isChecked());
}

void TGifForm::TraColChange(int index) {
    RecordStep(m_steps.traColChange);
    // Picking a named colour only changes the selection; the chooser opens only for the custom
    // entry, and only when one is set.
    if (index != m_customIndex || !chooseColour) return;
    // The chooser starts from the colour stored in the entry's data, which is CustomColourStart
    // until the user picks one.
    const auto chosen = chooseColour(TColor(TraCol->itemData(index).toInt()));
    if (!chosen) return;
    // Both the data and the swatch are replaced, so the entry shows and carries the new colour; a
    // cancelled chooser leaves them as they were.
    TraCol->setItemData(index, int(*chosen));
    TraCol->setItemIcon(index, ColorBox::swatch(std::int32_t(*chosen)));
}

} // namespace tvx
