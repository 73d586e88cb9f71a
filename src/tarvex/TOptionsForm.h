#pragma once

#include "capture/OptionsLogic.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tvx {

class AutoSavePage;
class ClickLabel;
class ColorBox;
class Prompts;
class SettingsStore;
class ShortcutEdit;

// The capture program's options dialog: five tabs of controls over the program's settings in
// memory. It is made once and shown modally as often as asked; its controls hold edits only
// while it is open, and OK checks them, applies them to the settings, tells the program
// (applied()) and stores them. The rules live in OptionsValues and OptionsEnabling.
class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    struct Environment {
        Prompts* prompts = nullptr;
        SettingsStore* store = nullptr;
        std::string programFile; // what "Load on Startup" starts
    };

    TOptionsForm(TarvexSettings& settings, const Environment& environment,
                 QWidget* parent = nullptr);
    ~TOptionsForm() override;

    // Shown from the Options commands: on the Program tab. The dialog's result.
    int showOptions();
    // Shown on the given tab (after a failure of what that tab sets).
    int ShowOptionsOnTab(OptionsTab tab);
    // A request to keep the selected tab on the next showing; lasts for one showing.
    bool KeepOptionsTab = false;

    OptionsTab currentTab() const;
    // What the controls hold now.
    OptionsValues values() const;

    // The handlers, named as in the dialog's description.
    void OKClick();
    void ProFlashRectClick();
    void PhotoSoundClick();
    void VideoCursorClick();
    void AudioRecordClick();
    void VideoAVIWAVClick();
    void AudioAVIWAVClick();
    // The up-down's value and the edit's text changed; both recompute the speed label.
    void VideoFrameRateClick();
    void VideoRateChange();
    void ShutShortKeyDown();
    void PhotoSoundBrowsClick();
    void SnLblClick();

    QTabWidget* PageControl;
    QPushButton* OK;
    QPushButton* Cancel;
    // Program tab
    QCheckBox* ProStartUp;
    QCheckBox* ProMinimized;
    QCheckBox* ProFlashRect;
    QLabel* ProLbl;
    ColorBox* ProCapCol;
    QSpinBox* ProHideDelay; // the edit ProHide with its up-down
    ShortcutEdit* ShutShort;
    // Photo tab
    QCheckBox* PhotoCursor;
    QCheckBox* PhotoSmooth;
    QSpinBox* PhotoTimer; // with the edit PhotoTim
    QCheckBox* PhotoSound;
    QLineEdit* PhotoSoundFile;
    QPushButton* PhotoSoundBrows;
    // Video tab
    QCheckBox* VideoCursor;
    QCheckBox* VideoCurNot;
    QCheckBox* VideoSmooth;
    QCheckBox* VideoAVIWAV;
    QCheckBox* VideoProc;
    QSpinBox* VideoFrameRate; // with the edit VideoRate
    QLabel* VideoSpeed;
    // Audio tab
    QCheckBox* AudioRecord;
    QCheckBox* AudioAVIWAV;
    QLabel* FormatLbl;
    QComboBox* AudioFormat;
    ClickLabel* SnLbl;
    // Auto Save tab
    AutoSavePage* AutoSave;

signals:
    // OK applied the controls to the settings in memory; written to the store next.
    void applied();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void FormCreate();
    void FormShow();
    void load(const OptionsValues& values);
    void applyEnabling();

    TarvexSettings& m_settings;
    Environment m_env;
    OptionsValues m_loaded; // what the controls showed when the dialog opened
};

} // namespace tvx
