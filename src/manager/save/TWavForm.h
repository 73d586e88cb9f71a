#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace tvx {

// "Convert wave format": the choice of one of the twenty standard PCM formats for a sound
// being saved. Entry i of Fmt is format number i + 1.
class TWavForm : public QDialog {
    Q_OBJECT
public:
    explicit TWavForm(QWidget* parent = nullptr);

    // The format number of the selected entry; 0 when none is selected.
    int selectedFormat() const;
    // Selects the entry of the format number; 0 (or any number not in the list) selects none.
    void selectFormat(int number);

    QLabel* Label1;
    QComboBox* Fmt;
    QPushButton* OK;
    QPushButton* Cancel;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tvx
