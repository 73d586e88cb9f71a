#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvx {

// The tutorial player's command line: the lesson's path, then "Left=..;Top=..;Msg=..;Wnd=..;"
// (any of them, in any case). -1 stands for a value that was not given.
struct PlayerCommandLine {
    std::string path;
    int left = -1;
    int top = -1;
    int message = -1;
    int launcher = -1;

    // Whether the player reports to a launcher: only with both the window and the message.
    bool notifies() const { return message != -1 && launcher != -1; }

    // `arguments` without the program's name. A value that is not a whole number, or lacks its
    // ';', counts as not given: a launcher's slip must not keep the lesson from playing.
    static PlayerCommandLine parse(const std::vector<std::string>& arguments);
};

} // namespace tvx
