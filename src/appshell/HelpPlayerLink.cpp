/*
 * Builds the player's program, lesson and argument strings by plain concatenation onto the
 * directory, and tracks the player's window from its notices once a start was recorded.
 */
#include "appshell/HelpPlayerLink.h"

namespace tvx {

std::string HelpPlayerLink::PlayerProgram(const std::string& directory) {
    return directory + "CapHelp";
}

std::string HelpPlayerLink::LessonPath(const std::string& directory, int tag) {
    return directory + "cap" + std::to_string(tag) + ".mtv";
}

std::string HelpPlayerLink::ManagerPlayerProgram(const std::string& directory) {
    return directory + "ManHelp";
}

std::string HelpPlayerLink::ManagerLessonPath(const std::string& directory) {
    return directory + "man.mtv";
}

std::string HelpPlayerLink::SettingsArgument(WindowHandle window) {
    return "Msg=" + std::to_string(NoticeMessage) + ";Wnd=" + std::to_string(window) + ";";
}

std::string HelpPlayerLink::SettingsArgument(int left, int top, WindowHandle window) {
    // Example: left 10, top 20, window 5 give "Left=10;Top=20;Msg=<NoticeMessage>;Wnd=5;".
    return "Left=" + std::to_string(left) + ";Top=" + std::to_string(top) +
           ";Msg=" + std::to_string(NoticeMessage) + ";Wnd=" + std::to_string(window) + ";";
}

void HelpPlayerLink::messageReceived(const WindowMessage& message) {
    // Other message ids, anything before playerStarted, and a zero window are ignored.
    if (message.id != NoticeMessage || !m_started || message.first == 0) return;
    if (message.second == Ending) {
        if (!m_player || *m_player == message.first) m_player.reset();
        return;
    }
    // Every other notice value, including unlisted ones, records its window as the player.
    m_player = message.first;
}

} // namespace tvx
