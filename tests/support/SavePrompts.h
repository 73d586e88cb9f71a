#pragma once

// Prompts that answer as a user would, for tests of the export flows: save dialogs from a list
// of names (a cancel when the list is empty), questions from a list of answers (No when it is
// empty); everything shown is recorded.

#include "appshell/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tvx::testing {

class SavePrompts : public Prompts {
public:
    struct Shown {
        QString text;
        Icon icon;
        bool question;
    };
    // A confirmed name with its filter index; nothing for a cancel.
    using SaveAnswer = std::optional<std::pair<QString, int>>;

    void message(const QString& text, Icon icon) override { shown.push_back({text, icon, false}); }
    Answer question(const QString& text, Icon icon) override {
        shown.push_back({text, icon, true});
        if (onQuestion) onQuestion();
        if (answers.empty()) return Answer::No;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool chooseSaveFile(SaveDialog& dialog) override {
        dialogs.push_back(dialog);
        if (saves.empty() || !saves.front()) {
            if (!saves.empty()) saves.pop_front();
            return false;
        }
        dialog.fileName = saves.front()->first;
        dialog.filterIndex = saves.front()->second;
        saves.pop_front();
        return true;
    }

    std::vector<Shown> shown;
    std::deque<Answer> answers;
    std::deque<SaveAnswer> saves;
    std::vector<SaveDialog> dialogs;  // each save dialog as it was when shown
    std::function<void()> onQuestion; // runs as each question is asked
};

// Answers the modal dialogs that a flow shows with exec(): each when<T>() runs its action on the
// next modal dialog of type T once it is up. Polling stops when the object goes.
class ModalAnswers {
public:
    ModalAnswers() = default;
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    template <typename T> void when(std::function<void(T&)> act) {
        auto poll = std::make_unique<QTimer>();
        QTimer* timer = poll.get();
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, act] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            ++m_answered;
            act(*dialog);
        });
        timer->start();
        m_polls.push_back(std::move(poll));
    }
    // How many of the dialogs asked for came up.
    int answered() const { return m_answered; }

private:
    std::vector<std::unique_ptr<QTimer>> m_polls;
    int m_answered = 0;
};

} // namespace tvx::testing
