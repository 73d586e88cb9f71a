#pragma once

#include <string>
#include <string_view>

namespace tvx {

// Texts that come from files or the settings store, made safe to print on a terminal: nothing a
// file holds can move the cursor, change colours, retitle the window or start a line of its own.
// Printable ASCII and well-formed UTF-8 pass unchanged; a backslash becomes "\\", a line feed
// "\n", a carriage return "\r", a tab "\t", and every other control character (C0, DEL, C1, the
// latter also as UTF-8) and every byte that is not part of well-formed UTF-8 "\xHH" with two
// lower-case hex digits.
std::string TerminalText(std::string_view text);

// A message of the programs' own for the terminal: its "\r\n" line breaks stay line breaks (as
// "\n"), and everything else is escaped as TerminalText does.
std::string TerminalMessage(std::string_view message);

// Reads TerminalText's escapes back. A backslash that starts no escape of that form stays as it
// is, so a hand-written text with a lone backslash keeps it.
std::string FromTerminalText(std::string_view text);

} // namespace tvx
