// Feeds arbitrary text to the settings store's REGEDIT4 reader. Whatever values it keeps must
// write back to a text that reads as the same key, whole: no value may change type, name or
// bytes on the way, no value may break the lines of the file, and what the store writes must
// never read as damaged.

#include "core/settings/RegFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto contents = tvx::RegFile::parse(text);
    if (!contents.key) return 0;
    const std::string written = tvx::RegFile::format(*contents.key);
    const auto again = tvx::RegFile::parse(written);
    if (!again.key || *again.key != *contents.key || again.damaged) std::abort();
    return 0;
}
