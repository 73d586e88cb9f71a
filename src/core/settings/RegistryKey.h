#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvx {

// One stored value: its type and its bytes, the way the Windows registry keeps them, so that
// texts, numbers and binary data never pass for one another.
struct RegistryValue {
    // Registry type numbers; other numbers are kept as they come.
    enum Type : std::uint32_t { String = 1, Binary = 3, DWord = 4 };

    std::uint32_t type = Binary;
    std::vector<std::uint8_t> data; // a String's bytes carry no terminating zero

    static RegistryValue text(std::string_view text);
    static RegistryValue dword(std::uint32_t number);
    static RegistryValue binary(std::vector<std::uint8_t> bytes);

    bool isText() const { return type == String; }
    bool isDWord() const { return type == DWord && data.size() == 4; }
    bool isBinary() const { return type == Binary; }
    // The text up to its first zero byte.
    std::string asText() const;
    // The little-endian number of a DWord.
    std::uint32_t asDWord() const;

    bool operator==(const RegistryValue&) const = default;
};

// The values of one key in the order they were first set. Names compare without regard to the
// case of ASCII letters, as the registry's do.
class RegistryKey {
public:
    using Entry = std::pair<std::string, RegistryValue>;

    const RegistryValue* value(std::string_view name) const;
    // Replaces a value of that name in its place, or appends it.
    void setValue(std::string_view name, RegistryValue value);
    // True when the value existed.
    bool deleteValue(std::string_view name);
    const std::vector<Entry>& values() const { return m_values; }
    bool empty() const { return m_values.empty(); }

    bool operator==(const RegistryKey&) const = default;

private:
    std::vector<Entry> m_values;
};

} // namespace tvx
