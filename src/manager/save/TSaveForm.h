#pragma once

#include <QDialog>
#include <QPointer>

class QProgressBar;
class QPushButton;

namespace tvx {

class TBOADisplay;
class WaitCursor;

// "Saving...": the files manager's progress window of an export, with the saving animation, a
// progress bar and Cancel. Shown without being modal; while it is shown the main window takes
// no input. It keeps the program's CancelSave switch: cleared whenever it shows or hides, set by
// Cancel (or Esc), which leaves the window up until the export sees it.
class TSaveForm : public QDialog {
    Q_OBJECT
public:
    TSaveForm(bool& cancelSave, QWidget* mainWindow);
    ~TSaveForm() override;

    // Moves the bar, then lets the pending messages run, so that the window repaints and a
    // click on Cancel is seen.
    void SetProgress(int value);
    void CancelClick();

    TBOADisplay* Ani;
    QProgressBar* Progress;
    QPushButton* Cancel;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool& m_cancelSave;
    QPointer<QWidget> m_mainWindow;
    std::unique_ptr<WaitCursor> m_cursor;
};

} // namespace tvx
