#pragma once

#include <string>

namespace tvx {

// The value of key in the tutorial player's settings argument, "Key=value;Key=value;": keys match
// without regard to case, and the value runs from the character after the key and its '=' up to
// the next ';'. Gives -1 when the key does not occur, so a value of -1 reads as absent.
//
// The key is found as the first occurrence of its text anywhere in the argument. Throws Error
// when the value is not a whole number in the 32-bit range or has no ';' after it.
int settingsValue(const std::string& key, const std::string& settings);

} // namespace tvx
