/*
 * Builds the options dialog by hand at a fixed size: an auto-save page on top with OK and Cancel
 * below it. Each time the dialog is shown, the page is loaded again from the program's current
 * settings and the dialog is centred on its owner. OK checks the chosen directories first. If the
 * check fails, it shows the error and leaves the dialog open. Otherwise it applies the values,
 * writes them to the store and accepts. Cancel only rejects, so the settings stay as they were.
 * Creation, showing, each browse press and OK each record a step.
 */
#include "TOptionsFrom.h"

#include "ManagerSteps.h"
#include "appshell/ExceptionEdge.h"
#include "appshell/Prompts.h"
#include "core/settings/AutoSaveOptions.h"
#include "core/settings/ManagerSettings.h"
#include "widgets/AutoSavePage.h"

#include <QPushButton>

namespace tvx::manager {

TOptionsFrom::TOptionsFrom(ManagerSettings& settings, Prompts& prompts, SettingsStore& store,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_settings(settings),
      m_prompts(prompts), m_store(store) {
    RecordStep(ManagerStep::OptionsFormCreate);
    setObjectName(QStringLiteral("OptionsFrom"));
    setWindowTitle(QStringLiteral("Tarvex Options"));
    setFixedSize(369, 177);

    AutoSave = new AutoSavePage(prompts, 8, this);
    AutoSave->setGeometry(0, 0, 369, 136);
    // Each browse button records its step as soon as it is pressed, before the release that clicks
    // it.
    const auto recordBrowse = [this](QPushButton* button, ManagerStep step) {
        connect(button, &QPushButton::pressed, this, [step] { RecordStep(step); });
    };
    recordBrowse(AutoSave->AutoSavePhotoBrows, ManagerStep::AutoSavePhotoBrowsClick);
    recordBrowse(AutoSave->AutoSaveVideoBrows, ManagerStep::AutoSaveVideoBrowsClick);
    recordBrowse(AutoSave->AutoSaveAudioBrows, ManagerStep::AutoSaveAudioBrowsClick);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(208, 144, 75, 25);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(288, 144, 75, 25);
    connect(OK, &QPushButton::clicked, this, guard(this, &TOptionsFrom::OKClick));
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsFrom::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This runs after the base show on every show. Edits left by a cancelled earlier visit are
    // replaced by the stored values.
    guarded([this] { FormShow(); });
}

void TOptionsFrom::FormShow() {
    RecordStep(ManagerStep::OptionsFormShow);
    AutoSave->load(AutoSaveOptions::Load(m_settings.AutoSave));
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        // The owner's frame centre minus the dialog's own centre gives the top-left. For example,
        // an owner centre of (500, 400) with the 369 x 177 rect's centre at (184, 88) moves the
        // dialog to (316, 312).
        move(owner.center() - rect().center());
    }
}

void TOptionsFrom::OKClick() {
    RecordStep(ManagerStep::OptionsOKClick);
    const AutoSaveOptions chosen = AutoSave->options();
    // The settings are untouched until the check passes. After the error message the dialog stays
    // open for another try.
    if (const auto failed = chosen.checkDirectories()) {
        m_prompts.message(QString::fromStdString(*failed), Prompts::Icon::Error);
        return;
    }
    chosen.apply(m_settings.AutoSave);
    // A store that cannot be written leaves the applied values in effect for this run.
    m_settings.WriteOptions(m_store);
    accept();
}

} // namespace tvx::manager
