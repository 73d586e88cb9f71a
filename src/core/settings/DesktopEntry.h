#pragma once

#include <string>
#include <string_view>

namespace tvx {

// Desktop entries (the freedesktop.org desktop entry format, version 1.5) for starting a program.

// One Exec argument: always in double quotes, with '"', '`', '$' and '\' escaped by a backslash
// and '%' doubled; then the value escapes of a string (\\ for a backslash, \n, \t, \r), which
// come first when a launcher reads the file. So a literal backslash in a path is written "\\\\"
// and a dollar sign "\\$", and no path can add an argument or a field code.
std::string DesktopExecArgument(std::string_view argument);

// The autostart entry that starts the program file at programPath with no arguments.
std::string AutostartEntry(std::string_view programPath);

} // namespace tvx
