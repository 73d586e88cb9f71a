/*
 * Escapes text for printing on a terminal and reads the escapes back. TerminalText walks the text
 * byte by byte. Printable ASCII passes with its backslash doubled, and three controls get letter
 * escapes. Bytes from 0x80 on pass only as whole well-formed UTF-8 sequences that sequenceLength
 * measures; anything else becomes a hex escape. Every literal backslash is doubled and every hex
 * escape has two digits, so FromTerminalText restores the original bytes of any TerminalText
 * output.
 */
#include "core/text/TerminalText.h"

#include <cstdio>

namespace tvx {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of two to four bytes starting at text[at]
// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // These second-byte bounds refuse overlong forms (after E0 and F0), surrogates (after ED) and
    // code points above U+10FFFF (after F4). C0, C1 and F5 onward are refused as lead bytes.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first, so byte(1) is never read past the end.
    if (left < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

void appendHex(std::string& out, unsigned char c) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", c);
    out += escape;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // This covers 0x20 to 0x7E; DEL (0x7F) falls through to the hex escape.
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') out += '\\';
            out += char(c);
            ++i;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\r':
            out += "\\r";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        default:
            break;
        }
        const std::size_t length = c >= 0x80 ? sequenceLength(text, i) : 0;
        // U+0080 to U+009F are the C1 controls (CSI among them), written as C2 80 .. C2 9F.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        // Only this byte is escaped here. The bytes after it are judged next on their own, and a
        // continuation byte is no lead, so it is escaped too: ESC gives "\x1b", and C2 85 gives
        // "\xc2\x85".
        if (length == 0 || c1) {
            appendHex(out, c);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string TerminalMessage(std::string_view message) {
    std::string out;
    for (;;) {
        const auto lineBreak = message.find("\r\n");
        // "a\r\nb" gives "a", a line feed, then "b". A lone "\n" inside a line is escaped by
        // TerminalText.
        out += TerminalText(message.substr(0, lineBreak));
        if (lineBreak == std::string_view::npos) return out;
        out += '\n';
        message.remove_prefix(lineBreak + 2);
    }
}

std::string FromTerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash as the very last character stays as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char kind = text[i + 1];
        if (kind == '\\' || kind == 'n' || kind == 'r' || kind == 't') {
            out += kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind == 't' ? '\t' : '\\';
            ++i;
        } else if (kind == 'x' && i + 3 < text.size() && hexValue(text[i + 2]) >= 0 &&
                   hexValue(text[i + 3]) >= 0) {
            out += char(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            out += '\\';
        }
    }
    return out;
}

} // namespace tvx
