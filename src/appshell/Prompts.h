#pragma once

#include <QString>

#include <optional>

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

    // An existing file to open, starting at `fileName`; `filter` as "WAV Audio (*.wav)". Nothing
    // when the user cancels. Prompts that cannot show a chooser answer as a cancelled one.
    virtual std::optional<QString> chooseFile(const QString& fileName, const QString& filter) {
        (void)fileName;
        (void)filter;
        return std::nullopt;
    }
    // An existing directory, with the instruction shown over the folders and starting at
    // `directory`. Nothing when the user cancels; as above without a chooser.
    virtual std::optional<QString> chooseDirectory(const QString& instruction,
                                                   const QString& directory) {
        (void)instruction;
        (void)directory;
        return std::nullopt;
    }
};

} // namespace tvx
