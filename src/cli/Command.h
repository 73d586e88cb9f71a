#pragma once

#include <string>
#include <vector>

namespace tvx::cli {

// One tvx command. Each command's file registers itself with a static Command::Registrar, so a
// new command is one new file.
struct Command {
    std::string name;
    std::string summary; // one line for `tvx --help`
    std::string usage;   // the whole text for `tvx NAME --help`
    // Arguments after the command name. Returns the exit status; throws tvx::Error on failure.
    int (*run)(const std::vector<std::string>& args);

    struct Registrar {
        explicit Registrar(Command command);
    };
    static const std::vector<Command>& all();
};

} // namespace tvx::cli
