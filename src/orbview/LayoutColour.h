#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace tvx {

// A colour of the window layout record: 0x00BBGGRR, or with a high byte of 0xFF the desktop's
// colour of that index (window, window text, button face ...), taken from the palette.
QColor layoutColour(std::uint32_t value, const QPalette& palette);

} // namespace tvx
