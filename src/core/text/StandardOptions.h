#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// The toolset's version, the one the build was given ("3.0").
std::string_view ProgramVersion();

// The answers every program gives, as command-line programs do, before it makes a window or
// connects to the display: "--help" prints help, "--version" prints "NAME VERSION", each on out
// with a line break at the end. Returns the exit status 0 when the command line (argv[1] onward,
// up to a "--") asked for either, the first one met deciding; nothing otherwise. A program's main
// starts with:
//
//     if (const auto status = tvx::AnswerStandardOptions(argc, argv, "Name", Help)) return *status;
std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, std::string_view name,
                                         std::string_view help, std::ostream& out = std::cout);

} // namespace tvx
