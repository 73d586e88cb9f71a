#pragma once

#include <QString>

namespace tvx {

// Every modal message and question of the capture program goes through this, so that tests can
// read what would be shown and give the user's answer. DialogPrompts is the real one.
class Prompts {
public:
    enum class Icon { Error, Warning, Information };
    enum class Answer { Yes, No };

    virtual ~Prompts() = default;

    // A message with an OK button. Line breaks may be "\r\n" or a lone "\r".
    virtual void message(const QString& text, Icon icon) = 0;
    // A question with Yes and No buttons; closing the box counts as No.
    virtual Answer question(const QString& text, Icon icon) = 0;
};

} // namespace tvx
