// Feeds arbitrary text to the settings store's REGEDIT4 reader. Whatever it accepts must write
// back to a text that reads as the same key: no value may change type, name or bytes on the way,
// and no value may break the lines of the file.

#include "core/settings/RegFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto key = tvx::RegFile::parse(text);
    if (!key)
        return 0;
    const std::string written = tvx::RegFile::format(*key);
    const auto again = tvx::RegFile::parse(written);
    if (!again || *again != *key)
        std::abort();
    return 0;
}
