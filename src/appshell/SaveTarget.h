#pragma once

#include "appshell/Prompts.h"

#include <functional>
#include <optional>
#include <string>

namespace tvx {

// How an export turns the name the user confirmed into its target.
struct SaveTargetRules {
    // The target for the selected filter (1-based) and the confirmed name: typically the name
    // with the filter's extension appended when it has none.
    std::function<std::string(int filterIndex, const std::string& chosen)> target;
    // The file whose existence the replace question is about; empty: the target itself. (A
    // sequence of numbered files asks about its first one.)
    std::function<std::string(int filterIndex, const std::string& target)> firstFile;
    // Runs each time the user confirms a name, before the name is checked.
    std::function<void()> confirmed;
};

// The target-name loop of every export: the save dialog until the user confirms a name that
// does not exist yet or agrees to replace it, or cancels (nothing then). The dialog keeps the
// last name and filter.
std::optional<std::string> ChooseSaveTarget(Prompts& prompts, SaveDialog& dialog,
                                            const SaveTargetRules& rules);

// The rules of the three exports: a photo's name gets its format's extension when it has none;
// a video's too, but a JPEG sequence drops the extension and asks about its first frame; a
// sound's name gets ".wav".
SaveTargetRules PhotoTargetRules();
SaveTargetRules VideoTargetRules();
SaveTargetRules WaveTargetRules();
// The format of a filter index, the first for an index out of range.
int PhotoFormatIndex(int filterIndex);
int VideoFormatIndex(int filterIndex);

// The replace question's text for a file name.
QString ReplaceQuestion(const QString& name);

} // namespace tvx
