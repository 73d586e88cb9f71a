/*
 * Turns user text into a TColor: first a case-insensitive match against the named transparency
 * colours, then the #RRGGBB form.
 */
#include "GifColours.h"

#include <cctype>

namespace tvx {

const std::vector<NamedColour>& GifFormColours() {
    // The function-local static is built once, on the first call, and every later call returns the
    // same list.
    static const std::vector<NamedColour> colours = {
        {"Black", RGB(0, 0, 0)},
        {"Maroon", RGB(128, 0, 0)},
        {"Green", RGB(0, 128, 0)},
        {"Olive", RGB(128, 128, 0)},
        {"Navy", RGB(0, 0, 128)},
        {"Purple", RGB(128, 0, 128)},
        {"Teal", RGB(0, 128, 128)},
        {"Gray", RGB(128, 128, 128)},
        {"Silver", RGB(192, 192, 192)},
        {"Red", RGB(255, 0, 0)},
        {"Lime", RGB(0, 255, 0)},
        {"Yellow", RGB(255, 255, 0)},
        {"Blue", RGB(0, 0, 255)},
        {"Fuchsia", RGB(255, 0, 255)},
        {"Aqua", RGB(0, 255, 255)},
        {"White", RGB(255, 255, 255)},
        {"MoneyGreen", RGB(192, 220, 192)},
        {"SkyBlue", RGB(166, 202, 240)},
        {"Cream", RGB(255, 251, 240)},
        {"MedGray", RGB(160, 160, 164)},
    };
    return colours;
}

std::optional<TColor> ParseColour(std::string_view text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    for (const NamedColour& named : GifFormColours()) {
        if (named.name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = lower(named.name[i]) == lower(text[i]);
        if (same) return named.colour;
    }
    // Only exactly seven characters starting with '#' pass, so "#FFF" or "FF00FF" give nothing.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    for (char c : text.substr(1)) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Each hex digit shifts four bits in; "#FF8000" gives rgb 0xFF8000, so red 255, green 128,
        // blue 0, stored as 0x000080FF.
        rgb = rgb << 4 |
              std::uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                        : lower(c) - 'a' + 10);
    }
    return RGB(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

} // namespace tvx
