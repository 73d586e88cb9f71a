/*
 * Finds a key's integer value in a settings text: the key is sought in lowered copies, and the
 * value is cut from the original, whose positions match because tolower keeps each character.
 */
#include "core/formats/SettingsArgument.h"

#include "core/Error.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace tvx {

namespace {

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

int settingsValue(const std::string& key, const std::string& settings) {
    const std::string text = lowerCase(settings);
    const std::size_t at = text.find(lowerCase(key));
    if (at == std::string::npos || key.empty()) return -1;
    // The key and the one character after it, its '='.
    const std::size_t valueStart = std::min(at + key.size() + 1, settings.size());
    const std::size_t end = settings.find(';', valueStart);
    if (end == std::string::npos)
        throw Error("The value of " + key + " in \"" + settings + "\" is not followed by ';'");
    const std::string value = settings.substr(valueStart, end - valueStart);
    // An optional sign, then decimal digits only.
    const bool plus = !value.empty() && value[0] == '+';
    const char* first = value.data() + (plus ? 1 : 0);
    std::int32_t n = 0;
    const auto [ptr, ec] = std::from_chars(first, value.data() + value.size(), n);
    // After a skipped '+', "+-3" is refused here; a value outside 32 bits sets ec.
    if (value.empty() || (plus && *first == '-') || ec != std::errc() ||
        ptr != value.data() + value.size())
        throw Error("The value of " + key + " in \"" + settings + "\" is not a number: \"" + value +
                    "\"");
    return n;
}

} // namespace tvx
