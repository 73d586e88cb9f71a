/*
 * Formats through std::to_chars, which always writes ".", then swaps that point for the caller's
 * separator; on a to_chars error the text is empty.
 */
#include "core/text/DecimalText.h"

#include <charconv>

namespace tvx {

std::string fixedDecimals(double value, int decimals, char decimalSeparator) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (decimals > 0 && text.size() > std::size_t(decimals))
        text[text.size() - std::size_t(decimals) - 1] = decimalSeparator;
    return text;
}

} // namespace tvx
