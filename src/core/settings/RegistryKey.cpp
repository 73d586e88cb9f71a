/*
 * Keeps a key's values as a list of name/value pairs searched in order, with names matched by
 * sameName. setValue never adds a second entry for a name already present, so each lookup, replace
 * or delete meets at most one match. The typed constructors build the byte forms that asText and
 * asDWord read back.
 */
#include "core/settings/RegistryKey.h"

#include "core/io/LittleEndian.h"

#include <algorithm>

namespace tvx {

namespace {

// Folds only A to Z, so any other byte, UTF-8 letters included, must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

RegistryValue RegistryValue::text(std::string_view text) {
    return {String, std::vector<std::uint8_t>(text.begin(), text.end())};
}

RegistryValue RegistryValue::dword(std::uint32_t number) {
    // Four little-endian bytes: 100 becomes 64,00,00,00.
    RegistryValue value{DWord, std::vector<std::uint8_t>(4)};
    le::put32(value.data.data(), number);
    return value;
}

RegistryValue RegistryValue::binary(std::vector<std::uint8_t> bytes) {
    return {Binary, std::move(bytes)};
}

std::string RegistryValue::asText() const {
    const auto end = std::find(data.begin(), data.end(), std::uint8_t(0));
    return std::string(data.begin(), end);
}

// A value of another type, or a DWord not exactly four bytes long, reads as 0.
std::uint32_t RegistryValue::asDWord() const { return isDWord() ? le::u32(data.data()) : 0; }

const RegistryValue* RegistryKey::value(std::string_view name) const {
    for (const auto& [n, v] : m_values)
        if (sameName(n, name))
            return &v;
    return nullptr;
}

void RegistryKey::setValue(std::string_view name, RegistryValue value) {
    for (auto& [n, v] : m_values) {
        if (sameName(n, name)) {
            // The stored name keeps its first spelling: setting "photopath" over "PhotoPath"
            // changes only the value.
            v = std::move(value);
            return;
        }
    }
    m_values.emplace_back(std::string(name), std::move(value));
}

bool RegistryKey::deleteValue(std::string_view name) {
    const auto found = std::find_if(m_values.begin(), m_values.end(),
                                    [&](const Entry& e) { return sameName(e.first, name); });
    if (found == m_values.end())
        return false;
    m_values.erase(found);
    return true;
}

} // namespace tvx
