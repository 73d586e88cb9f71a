#pragma once

#include "platform/services/messenger/WindowMessage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tvx {

// What a launcher (the capture program's help window, the files manager's main window) knows of
// the tutorial player it started, and the rules of talking to it: the player's programs and
// lessons beside the programs, its command line, and the notices by which it tells the launcher
// its window and its end.
class HelpPlayerLink {
public:
    // The message number of the player's notices, passed to it as "Msg=".
    static constexpr std::uint32_t NoticeMessage = WindowMessage::User;
    enum Notice : std::uint32_t {
        Started = 0,
        Ending = 1,
        PlaybackStarted = 2,
        PlaybackStopped = 3
    };

    // `directory` ends in "/". The capture program's player and its lesson of a help topic.
    static std::string PlayerProgram(const std::string& directory);
    static std::string LessonPath(const std::string& directory, int tag);
    // The files manager's player and its one lesson.
    static std::string ManagerPlayerProgram(const std::string& directory);
    static std::string ManagerLessonPath(const std::string& directory);
    // The player's second argument: it opens at `left`, `top` and reports to `window`.
    static std::string SettingsArgument(int left, int top, WindowHandle window);
    // The same for a player that opens where its own layout says.
    static std::string SettingsArgument(WindowHandle window);

    // Any player known before is forgotten (the help window was shown, or its player is gone).
    void forget() {
        m_player.reset();
        m_started = false;
    }
    // A player was started by the launcher; only from then on are notices taken, so that
    // another program cannot name a window of its choice for the launcher to close.
    void playerStarted() { m_started = true; }
    // A message to the launcher. The notices of the player give its window; its ending
    // notice forgets it (a late ending notice of an earlier player does not forget a newer one).
    void messageReceived(const WindowMessage& message);
    // The player's window, when one is known.
    std::optional<WindowHandle> player() const { return m_player; }

private:
    std::optional<WindowHandle> m_player;
    bool m_started = false;
};

} // namespace tvx
