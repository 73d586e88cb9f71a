/*
 * Reads typed values out of a key one at a time, with m_ended shared by every method. The first
 * value that breaks the start-up rules sets it, and every later call then returns without touching
 * its target. Numbers and switches go through dword, and rectangles and points go through binary;
 * these two decide when the reading ends.
 */
#include "core/settings/SettingsReader.h"

#include "core/settings/SettingsWriter.h"

#include <algorithm>

namespace tvx {

void SettingsReader::text(const char* name, std::string& target) {
    if (m_ended)
        return;
    const RegistryValue* value = m_key->value(name);
    if (!value) {
        // An absent text clears the target instead of keeping its default.
        target.clear();
    } else if (value->isText()) {
        target = value->asText();
    } else {
        m_ended = true;
    }
}

const RegistryValue* SettingsReader::dword(const char* name) {
    if (m_ended)
        return nullptr;
    const RegistryValue* value = m_key->value(name);
    if (!value || !value->isDWord()) {
        m_ended = true;
        return nullptr;
    }
    return value;
}

void SettingsReader::number(const char* name, std::int32_t& target) {
    if (const RegistryValue* value = dword(name))
        target = std::int32_t(value->asDWord());
}

void SettingsReader::number(const char* name, std::uint32_t& target) {
    if (const RegistryValue* value = dword(name))
        target = value->asDWord();
}

namespace {

std::int64_t clamped(std::int64_t value, NumberRange range) {
    return std::clamp(value, range.low, range.high);
}

} // namespace

void SettingsReader::number(const char* name, std::int32_t& target, NumberRange range) {
    // The value is cast to signed first, so a stored FFFFFFFF is -1 and goes to the range's low
    // end. The unsigned overload below reads it as 4294967295 and takes the high end.
    if (const RegistryValue* value = dword(name))
        target = std::int32_t(clamped(std::int32_t(value->asDWord()), range));
}

void SettingsReader::number(const char* name, std::uint32_t& target, NumberRange range) {
    if (const RegistryValue* value = dword(name))
        target = std::uint32_t(clamped(value->asDWord(), range));
}

void SettingsReader::flag(const char* name, bool& target) {
    if (const RegistryValue* value = dword(name))
        target = value->asDWord() != 0;
}

bool SettingsReader::binary(const char* name, std::uint8_t* field, std::size_t size) {
    if (m_ended)
        return false;
    const RegistryValue* value = m_key->value(name);
    if (!value)
        return false;
    if (!value->isBinary() || value->data.size() > size) {
        m_ended = true;
        return false;
    }
    std::copy(value->data.begin(), value->data.end(), field);
    return true;
}

void SettingsReader::rect(const char* name, Rect& target) {
    // The field starts as the target's own bytes, so a shorter stored value replaces only its
    // first bytes: 8 bytes for a 16-byte rectangle set Left and Top and keep Right and Bottom.
    auto field = RectBytes(target);
    if (binary(name, field.data(), field.size()))
        target = RectFromBytes(field);
}

void SettingsReader::point(const char* name, Point& target) {
    auto field = PointBytes(target);
    if (binary(name, field.data(), field.size()))
        target = PointFromBytes(field);
}

} // namespace tvx
