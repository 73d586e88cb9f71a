/*
 * Turns each setting into a RegistryValue and stores it with setValue, which replaces a value of
 * the same name in place. The writer therefore changes only the names it is given and leaves the
 * rest of the key as it was. The byte helpers fix the binary layout that SettingsReader copies
 * back into its fields.
 */
#include "core/settings/SettingsWriter.h"

#include "core/io/LittleEndian.h"

namespace tvx {

void SettingsWriter::text(const char* name, std::string_view value) {
    m_key.setValue(name, RegistryValue::text(value));
}

void SettingsWriter::number(const char* name, std::int32_t value) {
    // The bit pattern is kept: -1 is stored as FFFFFFFF, which the signed reader turns back into
    // -1.
    m_key.setValue(name, RegistryValue::dword(std::uint32_t(value)));
}

void SettingsWriter::number(const char* name, std::uint32_t value) {
    m_key.setValue(name, RegistryValue::dword(value));
}

void SettingsWriter::flag(const char* name, bool value) {
    m_key.setValue(name, RegistryValue::dword(value ? 1 : 0));
}

void SettingsWriter::rect(const char* name, const Rect& value) {
    const auto bytes = RectBytes(value);
    m_key.setValue(name, RegistryValue::binary({bytes.begin(), bytes.end()}));
}

void SettingsWriter::point(const char* name, const Point& value) {
    const auto bytes = PointBytes(value);
    m_key.setValue(name, RegistryValue::binary({bytes.begin(), bytes.end()}));
}

std::array<std::uint8_t, 16> RectBytes(const Rect& rect) {
    std::array<std::uint8_t, 16> bytes{};
    // The fields go at offsets 0, 4, 8 and 12 in that order; a Left of 100 fills the first four
    // bytes with 64,00,00,00.
    le::put32(bytes.data(), std::uint32_t(rect.Left));
    le::put32(bytes.data() + 4, std::uint32_t(rect.Top));
    le::put32(bytes.data() + 8, std::uint32_t(rect.Right));
    le::put32(bytes.data() + 12, std::uint32_t(rect.Bottom));
    return bytes;
}

Rect RectFromBytes(const std::array<std::uint8_t, 16>& bytes) {
    return {std::int32_t(le::u32(bytes.data())), std::int32_t(le::u32(bytes.data() + 4)),
            std::int32_t(le::u32(bytes.data() + 8)), std::int32_t(le::u32(bytes.data() + 12))};
}

std::array<std::uint8_t, 8> PointBytes(const Point& point) {
    std::array<std::uint8_t, 8> bytes{};
    le::put32(bytes.data(), std::uint32_t(point.X));
    le::put32(bytes.data() + 4, std::uint32_t(point.Y));
    return bytes;
}

Point PointFromBytes(const std::array<std::uint8_t, 8>& bytes) {
    return {std::int32_t(le::u32(bytes.data())), std::int32_t(le::u32(bytes.data() + 4))};
}

} // namespace tvx
