/*
 * Builds desktop entry text: DesktopExecArgument quotes one Exec argument in two passes, and
 * AutostartEntry puts the quoted program path into a fixed autostart entry.
 */
#include "core/settings/DesktopEntry.h"

namespace tvx {

std::string DesktopExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    // Second pass, over the quoted text: a "$" that became "\$" becomes "\\$" here.
    for (const char c : quoted) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c;
        }
    }
    return value;
}

std::string AutostartEntry(std::string_view programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tarvex\n"
           "Comment=Capture photo and video from screen\n"
           "Exec=" +
           DesktopExecArgument(programPath) +
           "\n"
           "Terminal=false\n";
}

} // namespace tvx
