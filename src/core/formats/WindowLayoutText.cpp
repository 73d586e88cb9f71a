/*
 * Turns a window layout into name = value lines and back, using the same field table as the binary
 * record, so both share its names and order. Formatting turns each held field into a string and
 * joins the lines. Parsing first collects every line into a map by name, rejecting bad syntax,
 * unknown names and repeats with their line numbers. It then walks the table to convert and
 * range-check each value into a fresh layout, so lines may come in any order.
 */
#include "core/formats/WindowLayoutText.h"

#include "core/Error.h"
#include "core/Overloaded.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace tvx {

namespace {

using L = WindowLayout;

// Strips spaces, tabs and carriage returns at both ends, so CR LF lines read like LF lines; an
// all-blank string gives an empty one.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Takes unsigned digits in base 10, or base 16 after 0x or 0X, and the whole string must be
// consumed. A sign is refused by hand because strtoull would accept it and wrap a minus. An empty
// string or a bare 0x fails as empty digits. Example: "0x1FF" with max 0xFF is 511 and throws.
std::uint32_t number(const std::string& value, std::uint32_t max, const std::string& where) {
    const int base = value.rfind("0x", 0) == 0 || value.rfind("0X", 0) == 0 ? 16 : 10;
    const std::string digits = base == 16 ? value.substr(2) : value;
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(digits.c_str(), &end, base);
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || *end != '\0' || errno == ERANGE ||
        n > max)
        throw Error(where + " must be a number from 0 to " + std::to_string(max));
    return std::uint32_t(n);
}

} // namespace

std::vector<std::pair<std::string, std::string>> layoutValues(const WindowLayout& layout) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& field : WindowLayout::Fields()) {
        if (!layout.holds(field)) continue;
        std::string value =
            std::visit(Overloaded{
                           [&](std::string L::*m) { return layout.*m; },
                           [&](auto m) {
                               // Integers print in decimal; colours print as eight hex digits, so
                               // 255 shows as 0x000000FF.
                               if (!field.isColour) return std::to_string(layout.*m);
                               char hex[16];
                               std::snprintf(hex, sizeof hex, "0x%08X", unsigned(layout.*m));
                               return std::string(hex);
                           },
                       },
                       field.member);
        values.emplace_back(field.name, std::move(value));
    }
    return values;
}

std::string formatLayoutText(const WindowLayout& layout) {
    std::string text;
    for (const auto& [name, value] : layoutValues(layout))
        text += name + " = " + value + "\n";
    return text;
}

WindowLayout parseLayoutText(const std::string& text) {
    std::map<std::string, std::pair<std::string, int>> given; // name -> value, line
    std::size_t start = 0;
    // Lines are counted with blanks and comments included, so errors point at the text as written;
    // a last line without a newline is still read.
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string content = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (content.empty() || content[0] == '#' || content[0] == ';') continue;
        const std::string where = "Line " + std::to_string(line) + ": ";
        const auto eq = content.find('=');
        if (eq == std::string::npos) throw Error(where + "expected name = value");
        const std::string name = trimmed(content.substr(0, eq));
        bool known = false;
        for (const auto& field : WindowLayout::Fields())
            known = known || field.name == name;
        if (!known) throw Error(where + "unknown name \"" + name + "\"");
        // A repeat is refused even when both values agree.
        if (given.count(name)) throw Error(where + "\"" + name + "\" is given twice");
        given[name] = {trimmed(content.substr(eq + 1)), line};
    }

    WindowLayout layout;
    for (const auto& field : WindowLayout::Fields()) {
        const auto it = given.find(std::string(field.name));
        if (it == given.end()) {
            // Uses the centred value already parsed, since centred precedes left and top in the
            // table.
            if (!layout.holds(field)) continue;
            throw Error("\"" + std::string(field.name) + "\" is missing");
        }
        const std::string& value = it->second.first;
        const int line = it->second.second;
        const std::string where = "Line " + std::to_string(line) + ": " + std::string(field.name);
        std::visit(
            Overloaded{
                [&](std::uint8_t L::*m) { layout.*m = std::uint8_t(number(value, 0xFF, where)); },
                [&](std::uint16_t L::*m) {
                    layout.*m = std::uint16_t(number(value, 0xFFFF, where));
                },
                [&](std::uint32_t L::*m) { layout.*m = number(value, 0xFFFFFFFF, where); },
                [&](std::string L::*m) {
                    if (value.size() > 255) throw Error(where + " may have at most 255 characters");
                    layout.*m = value;
                },
            },
            field.member);
    }
    // Left and top given for a centred window were range-checked above but are dropped here,
    // matching what Read leaves for such a record.
    if (layout.centred != 0) {
        layout.left = 0;
        layout.top = 0;
    }
    return layout;
}

} // namespace tvx
