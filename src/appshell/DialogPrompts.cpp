/*
 * Shows the Prompts interface's messages, questions and file choosers as Qt message boxes and file
 * dialogs. Message boxes and the open chooser carry the stored title, the save dialog carries its
 * request's title, and the folder chooser carries a fixed one. Every box and dialog is parented
 * through parentForBox, so it sits over the owner window only while that window is visible. The
 * save chooser turns the request's '|'-joined filter into Qt name filters, then writes the chosen
 * name and its 1-based filter index back into the request so the next use starts from them.
 */
#include "appshell/DialogPrompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tvx {

namespace {

// The system's texts break lines with CR LF or a lone CR; a message box wants LF.
QString displayText(QString text) {
    // CR LF pairs must go first: a lone-CR pass first would turn "a\r\nb" into "a\n\nb" instead of
    // "a\nb".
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
    // Reached only for a value outside the three listed cases; such a box shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

QWidget* DialogPrompts::parentForBox() const {
    // A deleted owner reads as null through the QPointer, and a hidden one gives null too, so the
    // box becomes a window of its own rather than a child of one that is not on screen.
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
    // Any result but Yes, including closing the box, is No, as Prompts promises.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QString> DialogPrompts::chooseFile(const QString& fileName, const QString& filter) {
    QFileDialog dialog(parentForBox(), m_title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(filter);
    dialog.setSizeGripEnabled(true);
    // For "/music/a.wav" the dialog opens in "/music" with "a.wav" selected; a relative name
    // resolves against the current directory, and an empty one keeps the dialog's default folder.
    const QFileInfo start(fileName);
    if (!fileName.isEmpty()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    // Cancel, or an accept with nothing selected, gives no answer; otherwise only the first
    // selected file is returned.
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
    // The instruction replaces the text of the "Look in" label.
    dialog.setLabelText(QFileDialog::LookIn, instruction);
    if (!directory.isEmpty()) dialog.setDirectory(directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool DialogPrompts::chooseSaveFile(SaveDialog& request) {
    // "Description|*.a;*.b" pairs become the dialog's "Description (*.a *.b)" entries; a
    // description that shows its patterns already keeps its text.
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks the parts in pairs, so a trailing description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(QLatin1Char(';')).join(QLatin1Char(' '));
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // Example: "JPEG Image File (*.jpg;*.jpeg)" with patterns "*.jpg;*.jpeg" becomes "JPEG
        // Image File (*.jpg *.jpeg)"; open > 0 keeps a description that starts with "(" whole.
        if (open > 0) description = description.left(open).trimmed();
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    QFileDialog dialog(parentForBox(), request.title);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks its own question about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    // An index outside 1 to the number of entries leaves the dialog's default filter selected.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty()) {
        const QFileInfo start(request.fileName);
        // A bare name such as "shot.bmp" has the path "." and keeps the default folder; only the
        // name is preselected.
        if (start.path() != QLatin1String(".")) dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.fileName = dialog.selectedFiles().constFirst();
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    // When the selected filter is not one of the built entries, the old index stays.
    if (index >= 0) request.filterIndex = int(index) + 1;
    return true;
}

} // namespace tvx
