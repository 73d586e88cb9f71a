/*
 * Splits the player's arguments into the lesson path and the four numbered settings, and turns
 * each setting that cannot be read into -1.
 */
#include "PlayerCommandLine.h"

#include "core/Error.h"
#include "core/formats/SettingsArgument.h"

namespace tvx {

namespace {

// An explicitly given -1 and an absent or malformed value give the same result, so both count as
// not given.
int valueOrAbsent(const char* key, const std::string& settings) {
    try {
        return settingsValue(key, settings);
    } catch (const Error&) {
        return -1;
    }
}

} // namespace

PlayerCommandLine PlayerCommandLine::parse(const std::vector<std::string>& arguments) {
    PlayerCommandLine line;
    if (!arguments.empty()) line.path = arguments[0];
    // With only a path, the empty settings string makes every value -1.
    const std::string settings = arguments.size() > 1 ? arguments[1] : std::string();
    line.left = valueOrAbsent("Left", settings);
    line.top = valueOrAbsent("Top", settings);
    line.message = valueOrAbsent("Msg", settings);
    line.launcher = valueOrAbsent("Wnd", settings);
    return line;
}

} // namespace tvx
