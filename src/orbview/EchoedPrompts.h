#pragma once

#include "appshell/Prompts.h"

#include <iostream>

namespace tvx {

// The player's prompts: each message also goes to the error stream, "TITLE: TEXT", so that what a
// player that ended told its user can be read afterwards by whoever started it.
class EchoedPrompts : public Prompts {
public:
    EchoedPrompts(Prompts& shown, QString title) : m_shown(shown), m_title(std::move(title)) {}

    void message(const QString& text, Icon icon) override {
        std::cerr << m_title.toStdString() << ": " << text.toLocal8Bit().toStdString() << std::endl;
        m_shown.message(text, icon);
    }
    Answer question(const QString& text, Icon icon) override {
        return m_shown.question(text, icon);
    }

private:
    Prompts& m_shown;
    QString m_title;
};

} // namespace tvx
