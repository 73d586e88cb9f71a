/*
 * Registers the purge command, which runs the auto-save clean-up immediately. It reads the
 * settings as start-up does, from the settings store, the program directory and its temp
 * directory. It refuses to run if the auto-save directories failed, and prints each deleted path.
 */
#include "Args.h"
#include "Command.h"

#include "core/Error.h"
#include "core/settings/TarvexSettings.h"
#include "core/settings/UserDirectories.h"
#include "core/text/TerminalText.h"

#include <iostream>

namespace tvx::cli {

namespace {

int runPurge(const std::vector<std::string>& args) {
    const Args parsed(args, {"--today"});
    if (!parsed.positionals().empty())
        throw UsageError{"tvx purge takes no file names"};
    LocalDate today = LocalDate::today();
    // --today replaces the current date for the age comparison; text that LocalDate::parse rejects
    // is a usage error.
    if (const auto given = parsed.value("--today")) {
        const auto date = LocalDate::parse(*given);
        if (!date)
            throw UsageError{"--today must be a date as YYYY-MM-DD, for example 2007-05-21"};
        today = *date;
    }
    const auto store = SettingsStore::open();
    const std::string programDirectory = ProgramDirectory();
    const TarvexSettings settings =
        TarvexSettings::StartUpRead(*store, programDirectory, FindTempDir(programDirectory));
    // The check comes before any deletion, so a failed directory setup deletes nothing.
    if (settings.AutoSaveDirsFailed)
        throw Error(std::string(AutoSaveDirsFailedMessage));
    // Each path that purgeOldFiles returns is printed escaped, one per line.
    for (const auto& deleted : settings.AutoSave.purgeOldFiles(today))
        std::cout << TerminalText(deleted) << "\n";
    return 0;
}

const Command::Registrar registrar{{
    "purge",
    "delete the captures older than the retention period now",
    "Usage: tvx purge [--today YYYY-MM-DD]\n\n"
    "Runs the clean-up that Tarvex runs when it starts: in the photo, video and audio\n"
    "directories of the settings, every file whose name begins with a date at least the\n"
    "retention period old is deleted (a month counts as 30 days, a year as 365). Prints each\n"
    "deleted file. --today takes another day as today. A retention unit other than days, weeks\n"
    "or months, or a count below 1, deletes nothing.\n",
    runPurge,
}};

} // namespace

} // namespace tvx::cli
