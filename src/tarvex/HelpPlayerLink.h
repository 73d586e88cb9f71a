#pragma once

#include "platform/services/messenger/WindowMessage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tvx {

// One topic of the help window: its label, where the label stands, and the lesson it plays
// ("cap" + tag + ".mtv").
struct HelpTopic {
    const char* name;
    const char* caption;
    int left;
    int top;
    int width;
    int tag;
};

inline constexpr int HelpTopicHeight = 13;

inline constexpr std::array<HelpTopic, 16> HelpTopics{{
    {"Label1", "Moving Camera", 8, 128, 161, 15},
    {"Label2", "Changing Camera Target", 8, 152, 161, 5},
    {"Label3", "Changing Target Scale", 8, 176, 161, 4},
    {"Label4", "Changing Camera Mode", 8, 200, 161, 1},
    {"Label5", "Capturing a Photo", 8, 224, 161, 0},
    {"Label6", "Recording a Video", 8, 248, 161, 14},
    {"Label7", "Save", 8, 272, 161, 2},
    {"Label8", "Copy to Clipboard", 8, 296, 161, 3},
    {"Label9", "Hiding Camera", 184, 128, 161, 8},
    {"Label10", "Options Dialog Box", 184, 152, 161, 6},
    {"Label11", "Program Options", 192, 176, 153, 9},
    {"Label12", "Photo Options", 192, 200, 153, 10},
    {"Label13", "Video Options", 192, 224, 153, 11},
    {"Label14", "Audio Options", 192, 248, 153, 12},
    {"Label15", "Auto Save Options", 192, 272, 153, 13},
    {"Label16", "Files Manager", 184, 296, 161, 7},
}};

// What the help window knows of the tutorial player it started, and the rules of talking to it:
// the player's program and lessons beside the capture program, its command line, and the
// notices by which it tells the help window its window and its end.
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

    // `directory` ends in "/".
    static std::string PlayerProgram(const std::string& directory);
    static std::string LessonPath(const std::string& directory, int tag);
    // The player's second argument: it opens at `left`, `top` and reports to `window`.
    static std::string SettingsArgument(int left, int top, WindowHandle window);

    // The help window was shown: any player known before is forgotten.
    void forget() {
        m_player.reset();
        m_started = false;
    }
    // A player was started from the help window; only from then on are notices taken, so that
    // another program cannot name a window of its choice for the help window to close.
    void playerStarted() { m_started = true; }
    // A message to the help window. The notices of the player give its window; its ending
    // notice forgets it (a late ending notice of an earlier player does not forget a newer one).
    void messageReceived(const WindowMessage& message);
    // The player's window, when one is known.
    std::optional<WindowHandle> player() const { return m_player; }

private:
    std::optional<WindowHandle> m_player;
    bool m_started = false;
};

} // namespace tvx
