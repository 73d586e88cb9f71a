#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// A colour as the system keeps colours: 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}
constexpr std::uint8_t GetRValue(TColor colour) {
    return std::uint8_t(colour);
}
constexpr std::uint8_t GetGValue(TColor colour) {
    return std::uint8_t(colour >> 8);
}
constexpr std::uint8_t GetBValue(TColor colour) {
    return std::uint8_t(colour >> 16);
}

struct NamedColour {
    std::string_view name;
    TColor colour;
};

// The colours the GIF options offer for transparency, in their order: the sixteen standard
// colours and the four extended ones, without "cl" and without system colours. The list in the
// dialog ends with "Custom...", which starts as CustomColourStart.
const std::vector<NamedColour>& GifFormColours();
inline constexpr std::string_view CustomColourText = "Custom...";
inline constexpr TColor CustomColourStart = RGB(123, 45, 89);
// Fuchsia, selected when the options are made.
inline constexpr TColor DefaultTransparentColour = RGB(255, 0, 255);

// A colour named as in that list (any case), or written #RRGGBB; nothing for anything else.
std::optional<TColor> ParseColour(std::string_view text);

} // namespace tvx
