#pragma once

#include "core/formats/WindowLayout.h"

#include <string>
#include <utility>
#include <vector>

namespace tvx {

// The window layout record as readable text, one "name = value" line per field in record order:
// numbers in decimal, colours as 0xAABBGGRR, texts as they are (without surrounding spaces). A
// centred window's text has no left and top, as its record has not.
std::vector<std::pair<std::string, std::string>> layoutValues(const WindowLayout& layout);
std::string formatLayoutText(const WindowLayout& layout);

// Reads that text back. Blank lines and lines starting with '#' or ';' are comments; numbers may
// be decimal or 0x hexadecimal. Every field is required except left and top of a centred window
// (given there, they are ignored). Throws Error "Line N: ..." naming what is wrong.
WindowLayout parseLayoutText(const std::string& text);

} // namespace tvx
