#include "appshell/DialogPrompts.h"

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

} // namespace tvx
