/*
 * Runs the export save loop: the dialog returns until the user cancels, confirms a name whose
 * checked file is absent, or agrees to replace it. Per-export rules turn the chosen name and
 * filter index into the target and pick the file to check; photo and video rules map an
 * out-of-range index to the first format.
 */
#include "appshell/SaveTarget.h"

#include "export/PhotoExport.h"
#include "export/VideoExport.h"

#include <sys/stat.h>

namespace tvx {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    // lstat counts a dangling link as existing; any failure of lstat counts as absent.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

int PhotoFormatIndex(int filterIndex) {
    // Indices from 1 to int(PhotoFormat::Png) pass through; 0, a negative value or one beyond give
    // 1.
    return filterIndex >= 1 && filterIndex <= int(PhotoFormat::Png) ? filterIndex : 1;
}

int VideoFormatIndex(int filterIndex) {
    return filterIndex >= 1 && filterIndex <= int(VideoFormat::JpegSequence) ? filterIndex : 1;
}

SaveTargetRules PhotoTargetRules() {
    SaveTargetRules rules;
    rules.target = [](int index, const std::string& chosen) {
        return WithDefaultExtension(chosen, PhotoExtensions(PhotoFormat(PhotoFormatIndex(index))));
    };
    return rules;
}

SaveTargetRules VideoTargetRules() {
    SaveTargetRules rules;
    rules.target = [](int index, const std::string& chosen) {
        return VideoTargetName(VideoFormat(VideoFormatIndex(index)), chosen);
    };
    rules.firstFile = [](int index, const std::string& target) {
        // A sequence replaces its frames from the first on.
        return VideoFormat(VideoFormatIndex(index)) == VideoFormat::JpegSequence
                   ? JpegFrameName(target, 0)
                   : target;
    };
    return rules;
}

SaveTargetRules WaveTargetRules() {
    SaveTargetRules rules;
    rules.target = [](int, const std::string& chosen) {
        return WithDefaultExtension(chosen, ".wav");
    };
    return rules;
}

QString ReplaceQuestion(const QString& name) {
    return name + QStringLiteral(" already exists.\r\nDo you want to replace it?");
}

std::optional<std::string> ChooseSaveTarget(Prompts& prompts, SaveDialog& dialog,
                                            const SaveTargetRules& rules) {
    for (;;) {
        if (!prompts.chooseSaveFile(dialog)) return std::nullopt;
        // Runs on every confirm, even one later answered with No.
        if (rules.confirmed) rules.confirmed();
        const std::string chosen = dialog.fileName.toStdString();
        // Without a target rule the chosen name is used as it stands.
        const std::string target = rules.target ? rules.target(dialog.filterIndex, chosen) : chosen;
        const std::string asked =
            rules.firstFile ? rules.firstFile(dialog.filterIndex, target) : target;
        if (!exists(asked)) return target;
        // A No loops back to the dialog, which still holds the last name and filter; a Yes returns
        // the target, not the file that was asked about.
        if (prompts.question(ReplaceQuestion(QString::fromStdString(asked)),
                             Prompts::Icon::Warning) == Prompts::Answer::Yes)
            return target;
    }
}

} // namespace tvx
