// tvx: the toolset's command-line tool, for scripts and tests.

#include "Args.h"
#include "Command.h"

#include "core/Error.h"
#include "core/settings/UserDirectories.h"
#include "core/text/StandardOptions.h"
#include "core/text/TerminalText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace tvx::cli {

namespace {
// A function-local static exists before any Registrar in another file uses it during static
// initialisation, whatever order those files are initialised in.
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}
} // namespace

// Each Registrar constructed at static initialisation appends its command.
Command::Registrar::Registrar(Command command) { registry().push_back(std::move(command)); }

// Sorted by name on every call, so the list and the help overview come out in alphabetical order.
const std::vector<Command>& Command::all() {
    auto& commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return commands;
}

} // namespace tvx::cli

namespace {

// Commands that open windows live in sibling programs tvx-NAME, so that tvx itself never loads the
// toolkit. Their summaries are listed here for `tvx --help`.
struct ExternalCommand {
    const char* name;
    const char* summary;
};
// Commands run as sibling programs; a registered command of the same name is preferred.
constexpr ExternalCommand ExternalCommands[] = {
    {"play", "show a video in a window"},
};

const tvx::cli::Command* findRegistered(const std::string& name) {
    for (const auto& command : tvx::cli::Command::all())
        if (command.name == name)
            return &command;
    return nullptr;
}

const ExternalCommand* findExternal(const std::string& name) {
    for (const auto& command : ExternalCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// Replaces this process by tvx-NAME from tvx's own folder; returns only when that fails.
int runExternal(const ExternalCommand& command, const std::vector<std::string>& args) {
    const std::string program = tvx::ProgramDirectory() + "tvx-" + command.name;
    std::vector<char*> argv;
    // args still begins with the command name here, so tvx-NAME receives that name as its first
    // argument after argv0.
    std::string argv0 = "tvx-" + std::string(command.name);
    argv.push_back(argv0.data());
    // Copied because execv takes non-const char pointers.
    std::vector<std::string> copies(args);
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // Reached only when execv fails; errno is the one execv left.
    std::cerr << "tvx: cannot run " << tvx::TerminalText(program) << ": " << std::strerror(errno)
              << "\n";
    return 1;
}

std::string overviewText() {
    std::ostringstream out;
    out << "Usage: tvx COMMAND [ARGUMENTS]\n\n"
           "Works with the files of the Tarvex toolset from the command line.\n\n"
           "Commands:\n";
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& command : tvx::cli::Command::all())
        lines.emplace_back(command.name, command.summary);
    // An external command appears only when no registered command has its name, so no name is
    // listed twice.
    for (const auto& command : ExternalCommands)
        if (!findRegistered(command.name))
            lines.emplace_back(command.name, command.summary);
    std::sort(lines.begin(), lines.end());
    for (auto [name, summary] : lines) {
        // Names are padded to at least 16 characters with at least two spaces after: "play" gets
        // twelve spaces, a 15-character name gets two.
        name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
        out << "  " << name << summary << "\n";
    }
    out << "\nRun `tvx COMMAND --help` for a command's arguments; `tvx --version` prints the "
           "version.\n"
           "Exit status: 0 on success; 1 when the work failed (the error's text is on "
           "standard error); 2 for a wrong command line.\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    // args leaves out the program's own name.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Only the first word is tvx's own; a command's --help comes after its name.
    if (const auto status =
            tvx::AnswerStandardOptions(std::min(argc, 2), argv, TVX_PROGRAM, overviewText()))
        return *status;
    // A bare `tvx` prints the overview too, but exits 2 as a wrong command line; -h and help exit
    // 0.
    if (args.empty() || args[0] == "-h" || args[0] == "help") {
        std::cout << overviewText();
        return args.empty() ? 2 : 0;
    }
    const tvx::cli::Command* command = findRegistered(args[0]);
    if (!command) {
        // A name not registered is tried as an external command before it is called unknown.
        if (const ExternalCommand* external = findExternal(args[0]))
            return runExternal(*external, args);
        std::cerr << "tvx: unknown command '" << tvx::TerminalText(args[0])
                  << "'. Run `tvx --help` for the list.\n";
        return 2;
    }
    args.erase(args.begin());
    // --help anywhere after the command name prints the usage, even where it would have been an
    // option's value.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << command->usage;
        return 0;
    }
    try {
        return command->run(args);
    } catch (const tvx::cli::UsageError& e) {
        std::cerr << "tvx " << command->name << ": " << tvx::TerminalMessage(e.message) << "\n\n"
                  << command->usage;
        return 2;
    } catch (const std::exception& e) {
        // Errors name files and quote what they hold: printed escaped like every value.
        std::cerr << tvx::TerminalMessage(e.what()) << "\n";
        // Every other failure exits 1 with only the error's text.
        return 1;
    }
}
