// tvx: the toolset's command-line tool, for scripts and tests.

#include "Args.h"
#include "Command.h"

#include "core/Error.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>

namespace tvx::cli {

namespace {
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}
} // namespace

Command::Registrar::Registrar(Command command) { registry().push_back(std::move(command)); }

const std::vector<Command>& Command::all() {
    auto& commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return commands;
}

} // namespace tvx::cli

namespace {

void printOverview() {
    std::cout << "Usage: tvx COMMAND [ARGUMENTS]\n\n"
                 "Works with the files of the Tarvex toolset from the command line.\n\n"
                 "Commands:\n";
    for (const auto& command : tvx::cli::Command::all()) {
        std::string name = command.name;
        name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
        std::cout << "  " << name << command.summary << "\n";
    }
    std::cout << "\nRun `tvx COMMAND --help` for a command's arguments.\n"
                 "Exit status: 0 on success; 1 when the work failed (the error's text is on "
                 "standard error); 2 for a wrong command line.\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printOverview();
        return args.empty() ? 2 : 0;
    }
    const auto& commands = tvx::cli::Command::all();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const auto& c) { return c.name == args[0]; });
    if (command == commands.end()) {
        std::cerr << "tvx: unknown command '" << args[0] << "'. Run `tvx --help` for the list.\n";
        return 2;
    }
    args.erase(args.begin());
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << command->usage;
        return 0;
    }
    try {
        return command->run(args);
    } catch (const tvx::cli::UsageError& e) {
        std::cerr << "tvx " << command->name << ": " << e.message << "\n\n" << command->usage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
