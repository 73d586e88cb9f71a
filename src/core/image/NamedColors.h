#pragma once

#include <array>
#include <cstdint>

namespace tvx {

// A colour the user picks by name; the value is 0x00BBGGRR, as the settings store colours.
struct NamedColor {
    const char* name;
    std::int32_t value;
};

// The fixed colours a colour list offers, in its order: the sixteen basic colours, then four
// lighter shades.
inline constexpr std::array<NamedColor, 20> StandardColors{{
    {"Black", 0x000000},      {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},       {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},     {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},       {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
    {"MoneyGreen", 0xC0DCC0}, {"SkyBlue", 0xF0CAA6}, {"Cream", 0xF0FBFF}, {"MedGray", 0xA4A0A0},
}};

} // namespace tvx
