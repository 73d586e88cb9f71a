/*
 * Reads and writes a REGEDIT4 text file that holds one registry key. parse caps the text at
 * MaxFileSize, drops a UTF-8 byte order mark and joins continued hex lines. It collects values
 * only from sections naming keyPath, and marks anything unexpected as damage instead of failing.
 * Values are quoted text, dword:XXXXXXXX, or hex lists with an optional hex(type) prefix. format
 * writes them back in those forms, using hex for text with control characters and for types that
 * are not text, dword or binary.
 */
#include "core/settings/RegFile.h"

#include "core/io/LittleEndian.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace tvx::RegFile {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Trimming '\r' as well lets files with CRLF line ends parse the same as LF.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// ASCII-only case folding, so section names match keyPath whatever their letter case.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether a line can go on a hex list: hex digits, commas and blanks only (and perhaps the "\\"
// that continues it once more).
bool isHexContinuation(std::string_view line) {
    // Only one trailing backslash is dropped before the check.
    if (!line.empty() && line.back() == '\\') line.remove_suffix(1);
    for (const char c : line)
        if (hexDigit(c) < 0 && c != ',' && !isBlank(c)) return false;
    return true;
}

// Lines of the file without their surrounding blanks, with the hex lists that go on over several
// lines (a trailing "\\") joined. Only a line that looks like more of the list is joined, so a
// damaged line ending in "\\" cannot take the value on the next line with it.
std::vector<std::string> logicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool continued = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without '\n' is taken whole, and the loop then ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A line that is not more hex closes the pending list as it stands; the line then starts a
        // logical line of its own.
        if (continued && !isHexContinuation(line)) {
            lines.push_back(std::move(current));
            current.clear();
        }
        // Example: "\"v\"=hex:01,02,\" followed by "03" joins to "\"v\"=hex:01,02,03".
        continued = !line.empty() && line.back() == '\\';
        current.append(line.substr(0, continued ? line.size() - 1 : line.size()));
        if (!continued) {
            lines.push_back(std::move(current));
            current.clear();
        }
    }
    // A file that ends during a continuation keeps the partial line.
    if (continued)
        lines.push_back(std::move(current));
    return lines;
}

// Reads a quoted text at s[at] == '"'; returns the position after the closing quote.
std::optional<std::size_t> quoted(std::string_view s, std::size_t at, std::string& out) {
    if (at >= s.size() || s[at] != '"')
        return std::nullopt;
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] == '"')
            return i + 1;
        if (s[i] == '\\') {
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                return std::nullopt;
            ++i;
        }
        // After an escape, i has moved onto the escaped character, which is kept as it is.
        out += s[i];
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view list) {
    std::vector<std::uint8_t> bytes;
    list = trimmed(list);
    if (list.empty())
        return bytes;
    for (;;) {
        const auto comma = list.find(',');
        const std::string_view item = trimmed(list.substr(0, comma));
        // Each item is one or two hex digits, so "1" is 0x01, "abc" is rejected, and so is the
        // empty item of "01,,02" or of a trailing comma.
        if (item.empty() || item.size() > 2)
            return std::nullopt;
        int value = 0;
        for (const char c : item) {
            const int digit = hexDigit(c);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(std::uint8_t(value));
        if (comma == std::string_view::npos)
            return bytes;
        list = list.substr(comma + 1);
    }
}

std::optional<std::uint32_t> hexNumber(std::string_view digits) {
    // Eight hex digits at most, so value fits 32 bits without overflow.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

std::optional<RegistryValue> valueData(std::string_view data) {
    if (!data.empty() && data[0] == '"') {
        std::string text;
        const auto end = quoted(data, 0, text);
        // Only blanks may follow the closing quote.
        if (!end || !trimmed(data.substr(*end)).empty())
            return std::nullopt;
        return RegistryValue::text(text);
    }
    // Example: "dword:0000001e" gives 30; blanks around the digits are trimmed.
    if (data.substr(0, 6) == "dword:") {
        const auto number = hexNumber(trimmed(data.substr(6)));
        if (!number)
            return std::nullopt;
        return RegistryValue::dword(*number);
    }
    if (data.substr(0, 3) != "hex")
        return std::nullopt;
    // Plain "hex:" means binary data; "hex(<n>):" reads the type n in hex.
    std::uint32_t type = RegistryValue::Binary;
    std::size_t at = 3;
    if (at < data.size() && data[at] == '(') {
        const auto close = data.find(')', at);
        if (close == std::string_view::npos)
            return std::nullopt;
        const auto number = hexNumber(data.substr(at + 1, close - at - 1));
        if (!number)
            return std::nullopt;
        type = *number;
        at = close + 1;
    }
    if (at >= data.size() || data[at] != ':')
        return std::nullopt;
    auto bytes = hexBytes(data.substr(at + 1));
    if (!bytes)
        return std::nullopt;
    // A text in hex form carries its terminating zero.
    if (type == RegistryValue::String && !bytes->empty() && bytes->back() == 0)
        bytes->pop_back();
    return RegistryValue{type, std::move(*bytes)};
}

bool parseValueLine(std::string_view line, RegistryKey& key) {
    std::string name;
    std::size_t at = 0;
    // parse never passes an empty line, so line[0] exists. "@" names the value with the empty
    // name.
    if (line[0] == '@') {
        at = 1;
    } else {
        const auto end = quoted(line, 0, name);
        // Names holding CR or NUL are refused, as format refuses to write them.
        if (!end || name.find('\r') != std::string::npos || name.find('\0') != std::string::npos)
            return false;
        at = *end;
    }
    while (at < line.size() && isBlank(line[at]))
        ++at;
    if (at >= line.size() || line[at] != '=')
        return false;
    ++at;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    auto value = valueData(line.substr(at));
    if (!value)
        return false;
    key.setValue(name, std::move(*value));
    return true;
}

// Control characters could not stand inside a one-line quoted text, so such text takes the hex
// form.
bool needsHexText(const std::vector<std::uint8_t>& bytes) {
    for (const auto b : bytes)
        if (b < 0x20 || b == 0x7F)
            return true;
    return false;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // The inverse of quoted: only '"' and '\' are escaped.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

void appendHex(std::string& out, const std::vector<std::uint8_t>& bytes) {
    char item[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Four bytes hold ",ff" and its terminating zero; the first item has no comma.
        std::snprintf(item, sizeof item, i ? ",%02x" : "%02x", bytes[i]);
        out += item;
    }
}

} // namespace

Contents parse(std::string_view text, std::string_view keyPath) {
    Contents result;
    if (text.size() > MaxFileSize) {
        // Read what fits, up to its last whole line.
        text = text.substr(0, MaxFileSize);
        // The cut may split a line, so everything after the last '\n' is dropped; with no '\n' at
        // all nothing is read.
        const auto lastBreak = text.rfind('\n');
        text = lastBreak == std::string_view::npos ? std::string_view() : text.substr(0, lastBreak);
        result.damaged = true;
    }
    // The UTF-8 byte order mark is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const auto lines = logicalLines(text);
    std::size_t first = 0;
    // The header must be the whole first logical line; without it every content line counts as
    // damage, but is still read.
    if (!lines.empty() && lines[0] == "REGEDIT4") first = 1;
    RegistryKey key;
    bool inKey = false;
    bool keySeen = false;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        if (line.empty() || line[0] == ';')
            continue;
        if (first == 0) result.damaged = true; // content without the header
        // A line like "[]" compares an empty path, so it is simply a section that is not keyPath.
        if (line[0] == '[' && line.back() == ']') {
            inKey = sameText(line.substr(1, line.size() - 2), keyPath);
            keySeen = keySeen || inKey;
            // Other sections count as damage, and their values are not read until keyPath appears
            // again.
            result.damaged = result.damaged || !inKey;
            continue;
        }
        // Anything else is one value of the key or damage; a malformed section line changes
        // nothing about where the values after it belong.
        if (!inKey || !parseValueLine(line, key)) result.damaged = true;
    }
    // A key is returned whenever its section appeared, even with no valid values.
    if (keySeen) result.key = std::move(key);
    return result;
}

std::string format(const RegistryKey& key, std::string_view keyPath) {
    std::string out = "REGEDIT4\n\n[";
    out += keyPath;
    out += "]\n";
    for (const auto& [name, value] : key.values()) {
        // The view's explicit length 3 includes the NUL among the characters searched for.
        if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw std::invalid_argument("A value name cannot hold a line break");
        if (name.empty())
            out += '@';
        else
            appendQuoted(out, name);
        out += '=';
        // Text with control characters falls through to the hex(type) branch below.
        if (value.isText() && !needsHexText(value.data)) {
            appendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                               value.data.size()));
        } else if (value.isDWord()) {
            char number[16];
            std::snprintf(number, sizeof number, "dword:%08x", value.asDWord());
            out += number;
        } else if (value.isBinary()) {
            out += "hex:";
            appendHex(out, value.data);
        } else {
            char type[24];
            std::snprintf(type, sizeof type, "hex(%x):", value.type);
            out += type;
            auto bytes = value.data;
            // Text in hex form gets its terminating zero back, which valueData removes on reading.
            if (value.isText())
                bytes.push_back(0);
            appendHex(out, bytes);
        }
        out += '\n';
    }
    // A blank line ends the file after the key's values.
    out += '\n';
    return out;
}

} // namespace tvx::RegFile
