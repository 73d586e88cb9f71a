#pragma once

#include "core/settings/AutoSaveOptions.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tvx {

class Prompts;

// The Auto Save controls both options dialogs share: the photo, video and audio directories with
// their browse buttons, and the retention period, which reads as one sentence ("Delete files
// created" n period "ago automatically."). The page shows and edits AutoSaveOptions; the dialog
// checks and applies them.
class AutoSavePage : public QWidget {
    Q_OBJECT
public:
    // `top` is where the first row begins: the capture program's tab starts at 16, the files
    // manager's dialog at 8. Browse dialogs go through `prompts`.
    AutoSavePage(Prompts& prompts, int top, QWidget* parent = nullptr);

    void load(const AutoSaveOptions& options);
    AutoSaveOptions options() const;

    // The handlers of the browse buttons.
    void AutoSavePhotoBrowsClick();
    void AutoSaveVideoBrowsClick();
    void AutoSaveAudioBrowsClick();

    QLabel* PhotoLbl;
    QLineEdit* AutoSavePhotoPath;
    QPushButton* AutoSavePhotoBrows;
    QLabel* VideoLbl;
    QLineEdit* AutoSaveVideoPath;
    QPushButton* AutoSaveVideoBrows;
    QLabel* AudioLbl;
    QLineEdit* AutoSaveAudioPath;
    QPushButton* AutoSaveAudioBrows;
    QLabel* AutoSaveNo; // "Delete files created "
    QSpinBox* AutoSaveNumber;
    QComboBox* AutoSavePriod;
    QLabel* AutoSaveLbl;

private:
    void browse(QLineEdit* edit, const char* instruction);

    Prompts& m_prompts;
};

} // namespace tvx
