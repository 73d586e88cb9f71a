/*
 * Supplies the version text the build defines and answers --help and --version. It scans the
 * arguments in order and returns status 0 at the first of the two it meets.
 */
#include "core/text/StandardOptions.h"

#include <string_view>

// The build passes the project's version (CMakeLists.txt, project VERSION) to this file alone.
#ifndef TVX_VERSION
#error "TVX_VERSION must be defined by the build"
#endif

namespace tvx {

std::string_view ProgramVersion() {
    return TVX_VERSION;
}

std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, std::string_view name,
                                         std::string_view help, std::ostream& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Arguments after "--" belong to the program and are not examined.
        if (arg == "--") break;
        if (arg == "--help") {
            out << help;
            // An empty help text prints nothing at all, not even a line break.
            if (!help.empty() && help.back() != '\n') out << '\n';
            out.flush();
            return 0;
        }
        if (arg == "--version") {
            out << name << ' ' << ProgramVersion() << std::endl;
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace tvx
