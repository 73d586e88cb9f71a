#include "appshell/DialogPrompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tvx {

namespace {

// The system's texts break lines with CR LF or a lone CR; a message box wants LF.
QString displayText(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QMessageBox::Icon boxIcon(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QWidget* DialogPrompts::parentForBox() const {
    return m_owner && m_owner->isVisible() ? m_owner.data() : nullptr;
}

void DialogPrompts::message(const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), m_title, displayText(text), QMessageBox::Ok, parentForBox());
    box.exec();
}

Prompts::Answer DialogPrompts::question(const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), m_title, displayText(text), QMessageBox::Yes | QMessageBox::No,
                    parentForBox());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QString> DialogPrompts::chooseFile(const QString& fileName, const QString& filter) {
    QFileDialog dialog(parentForBox(), m_title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    dialog.setSizeGripEnabled(true);
    const QFileInfo start(fileName);
    if (!fileName.isEmpty()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> DialogPrompts::chooseDirectory(const QString& instruction,
                                                      const QString& directory) {
    QFileDialog dialog(parentForBox(), QStringLiteral("Browse for Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog, so the instruction has a place to show.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, instruction);
    if (!directory.isEmpty()) dialog.setDirectory(directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace tvx
