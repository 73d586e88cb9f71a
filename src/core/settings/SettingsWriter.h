#pragma once

#include "core/image/Geometry.h"
#include "core/settings/RegistryKey.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tvx {

// Stores settings values with their registry types: texts as strings, numbers and switches as
// 32-bit numbers (a switch as 0 or 1), rectangles and points as binary fields of signed 32-bit
// little-endian integers (Left, Top, Right, Bottom; X, Y).
class SettingsWriter {
public:
    explicit SettingsWriter(RegistryKey& key) : m_key(key) {}

    void text(const char* name, std::string_view value);
    void number(const char* name, std::int32_t value);
    void number(const char* name, std::uint32_t value);
    void flag(const char* name, bool value);
    void rect(const char* name, const Rect& value);
    void point(const char* name, const Point& value);

private:
    RegistryKey& m_key;
};

std::array<std::uint8_t, 16> RectBytes(const Rect& rect);
Rect RectFromBytes(const std::array<std::uint8_t, 16>& bytes);
std::array<std::uint8_t, 8> PointBytes(const Point& point);
Point PointFromBytes(const std::array<std::uint8_t, 8>& bytes);

} // namespace tvx
