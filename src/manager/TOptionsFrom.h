#pragma once

#include <QDialog>

class QPushButton;

namespace tvx {
class AutoSavePage;
class Prompts;
class SettingsStore;
struct ManagerSettings;
} // namespace tvx

namespace tvx::manager {

// The files manager's options dialog: the three auto-save directories and the retention period.
// OK checks that the directories can be made to exist, applies the values to the program's
// settings and stores them; Cancel changes nothing. The new directories take effect at the next
// directory action.
class TOptionsFrom : public QDialog {
    Q_OBJECT
public:
    TOptionsFrom(ManagerSettings& settings, Prompts& prompts, SettingsStore& store,
                 QWidget* parent = nullptr);

    void OKClick();

    AutoSavePage* AutoSave;
    QPushButton* OK;
    QPushButton* Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    ManagerSettings& m_settings;
    Prompts& m_prompts;
    SettingsStore& m_store;
};

} // namespace tvx::manager
