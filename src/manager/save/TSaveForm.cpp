/*
 * Builds the progress window of a save and ties it to the program's cancel switch and to the main
 * window. Showing it clears the switch, zeroes the bar, sets a busy cursor, disables the main
 * window and centres itself on it; hiding clears the switch, drops the cursor and enables the main
 * window again. Cancel, Esc and the close box only set the switch. The export polls the switch and
 * hides the window itself.
 */
#include "manager/save/TSaveForm.h"

#include "ManagerSaveSteps.h"
#include "appshell/ExceptionEdge.h"
#include "widgets/ResourceStream.h"
#include "widgets/TBOADisplay.h"
#include "widgets/WaitCursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

namespace tvx {

namespace {

constexpr std::int32_t SavingAnimation = 2001;

} // namespace

// No parent: a disabled main window would disable its child windows too, Cancel among them.
TSaveForm::TSaveForm(bool& cancelSave, QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_cancelSave(cancelSave), m_mainWindow(mainWindow) {
    RecordStep(ManagerSaveStep::SaveFormCreate);
    setWindowTitle(QStringLiteral("Saving..."));
    setFixedSize(417, 137);
    Ani = new TBOADisplay(this);
    Ani->setGeometry(8, 8, 400, 84);
    Ani->SetAutoSize(false);
    Ani->SetTransparent(true);
    Ani->SetResourceInstance(ResourceStream::ProgramResources);
    Ani->SetResourceID(SavingAnimation);
    // The animation is kept inactive and is rewound to frame 0 on each show.
    Ani->SetActivate(false);
    Progress = new QProgressBar(this);
    Progress->setGeometry(8, 112, 321, 17);
    Progress->setTextVisible(false);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setGeometry(336, 104, 75, 25);
    Cancel->setAutoDefault(false);
    connect(Cancel, &QPushButton::clicked, this, guard(this, &TSaveForm::CancelClick));
}

TSaveForm::~TSaveForm() = default;

void TSaveForm::SetProgress(int value) {
    RecordStep(ManagerSaveStep::SaveFormSetProgress);
    Progress->setValue(value);
    QCoreApplication::processEvents();
}

void TSaveForm::CancelClick() {
    RecordStep(ManagerSaveStep::SaveFormCancelClick);
    m_cancelSave = true;
}

void TSaveForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([&] {
        RecordStep(ManagerSaveStep::SaveFormShow);
        // Cleared on show, so a Cancel left from an earlier export cannot stop the new one.
        m_cancelSave = false;
        Progress->setValue(0);
        // Made once per showing; hideEvent releases it.
        if (!m_cursor) m_cursor = std::make_unique<WaitCursor>(Qt::BusyCursor);
        if (m_mainWindow) {
            m_mainWindow->setEnabled(false);
            const QRect main = m_mainWindow->frameGeometry();
            // e.g. the 417 x 137 window over a frame centred at (800, 500) moves to (592, 432).
            move(main.center() - QPoint(width() / 2, height() / 2));
        }
        Ani->GoToFrame(0);
    });
}

void TSaveForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    guarded([&] {
        RecordStep(ManagerSaveStep::SaveFormHide);
        // Cleared again, so the switch does not outlive the export.
        m_cancelSave = false;
        m_cursor.reset();
        // Enables the main window again, which showEvent disabled.
        if (m_mainWindow) m_mainWindow->setEnabled(true);
        Ani->SetActivate(false);
    });
}

void TSaveForm::keyPressEvent(QKeyEvent* event) {
    // Esc presses Cancel: the window stays until the export has stopped.
    if (event->key() == Qt::Key_Escape) {
        Cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSaveForm::closeEvent(QCloseEvent* event) {
    // The window's close box cancels as Cancel does; the export hides the window.
    event->ignore();
    Cancel->click();
}

} // namespace tvx
