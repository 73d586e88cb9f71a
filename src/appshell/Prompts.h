#pragma once

#include <QString>

#include <optional>

namespace tvx {

// A save dialog: what it shows, and what it remembers from one use to the next (the folder and
// name last chosen, the filter last selected).
struct SaveDialog {
    QString title;
    // Pairs of description and patterns, all joined by '|':
    // "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg".
    QString filter;
    int filterIndex = 1; // 1-based, as the pairs are counted
    QString fileName;    // the name the dialog starts with; the chosen one after a confirm
};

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
    // The save dialog: true when the user confirmed a name, which is then in dialog.fileName
    // with the selected filter in dialog.filterIndex; false when cancelled. The dialog asks
    // nothing about existing files: the caller does. Prompts that cannot show a dialog answer
    // as a cancelled one.
    virtual bool chooseSaveFile(SaveDialog& dialog) {
        (void)dialog;
        return false;
    }
};

} // namespace tvx
