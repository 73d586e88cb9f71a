#pragma once

#include "appshell/Prompts.h"

#include <QPointer>
#include <QWidget>

namespace tvx {

// Prompts shown as the desktop's message boxes under the program's title, over the given window
// when it is visible.
class DialogPrompts : public Prompts {
public:
    explicit DialogPrompts(QString title, QWidget* owner = nullptr)
        : m_title(std::move(title)), m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    void message(const QString& text, Icon icon) override;
    Answer question(const QString& text, Icon icon) override;
    std::optional<QString> chooseFile(const QString& fileName, const QString& filter) override;
    std::optional<QString> chooseDirectory(const QString& instruction,
                                           const QString& directory) override;
    bool chooseSaveFile(SaveDialog& dialog) override;

private:
    QWidget* parentForBox() const;

    QString m_title;
    QPointer<QWidget> m_owner;
};

} // namespace tvx
