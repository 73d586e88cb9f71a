#pragma once

#include "core/image/Geometry.h"
#include "core/settings/RegistryKey.h"

#include <cstdint>
#include <string>

namespace tvx {

// The values a stored number may take, both ends included.
struct NumberRange {
    std::int64_t low;
    std::int64_t high;
};

// Reads settings values in a fixed order with the programs' start-up rules, which decide what
// survives a missing or foreign value:
// - a text that is absent reads as the empty text; a text stored with another type ends the
//   reading;
// - a number or switch that is absent or not a 32-bit number ends the reading;
// - a binary value that is absent leaves its default; one shorter than its field overwrites only
//   the field's first bytes; one longer than its field, or of another type, ends the reading.
// Once the reading has ended, every later value keeps its default. A key that could not be
// opened ends the reading before the first value. A number read with a range is brought to the
// nearer end of it when the store holds one outside (a number edited by hand or damaged).
class SettingsReader {
public:
    // key may be null: the key could not be opened.
    explicit SettingsReader(const RegistryKey* key) : m_key(key), m_ended(key == nullptr) {}

    void text(const char* name, std::string& target);
    void number(const char* name, std::int32_t& target);
    void number(const char* name, std::uint32_t& target);
    void number(const char* name, std::int32_t& target, NumberRange range);
    void number(const char* name, std::uint32_t& target, NumberRange range);
    void flag(const char* name, bool& target);
    void rect(const char* name, Rect& target);
    void point(const char* name, Point& target);

    bool ended() const { return m_ended; }

private:
    const RegistryValue* dword(const char* name);
    // Reads into a field of size bytes; false when the value is absent.
    bool binary(const char* name, std::uint8_t* field, std::size_t size);

    const RegistryKey* m_key;
    bool m_ended;
};

} // namespace tvx
