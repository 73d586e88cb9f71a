#pragma once

#include "core/settings/RegistryKey.h"

#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// One registry key in the REGEDIT4 text form:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Xolt\Tvx3]
//   "PhotoPath"="/home/me/Pictures/"
//   "HideDelay"=dword:00000064
//   "CaptureRect"=hex:64,00,00,00,64,00,00,00,c8,00,00,00,c8,00,00,00
//
// Texts are quoted with "\\" and "\"" escaped; a text holding a control character (a line break
// above all) is written as hex(1): bytes, the form REGEDIT4 has for such texts, so no value can
// break the lines of the file. Other types keep their number as hex(N):. Reading also takes
// comments (";"), "@" for the unnamed value, any case in names and in the key, and hex lists
// continued over several lines with a trailing "\".
//
// A damaged line costs only itself: reading keeps every value that parses and skips the rest,
// as a registry loses only a damaged value, and reports the damage so that the store can keep a
// copy of the file before it writes a repaired one.
namespace RegFile {

inline constexpr std::string_view TarvexKey = "HKEY_CURRENT_USER\\Software\\Xolt\\Tvx3";
// Far above what the programs store; a larger file is read no further than this.
inline constexpr std::size_t MaxFileSize = std::size_t(1) << 20;

struct Contents {
    // The values of the key; nothing when the text holds no section of that key.
    std::optional<RegistryKey> key;
    // Some of the text was skipped: a line that is no comment, section or well-formed value, a
    // missing "REGEDIT4" header, the sections of other keys and their values, values outside any
    // section, or everything past MaxFileSize (read up to the last whole line before it).
    bool damaged = false;
};

Contents parse(std::string_view text, std::string_view keyPath = TarvexKey);

// The file text for the key. Throws std::invalid_argument for a value name holding a line break
// or a zero byte, which the form cannot carry (the programs' names never do).
std::string format(const RegistryKey& key, std::string_view keyPath = TarvexKey);

} // namespace RegFile

} // namespace tvx
