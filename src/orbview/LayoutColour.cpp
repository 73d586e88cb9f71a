#include "LayoutColour.h"

namespace tvx {

namespace {

// The indexes of the desktop colours that layouts use, and the palette roles that stand for them.
QPalette::ColorRole systemRole(std::uint8_t index) {
    switch (index) {
    case 5:
        return QPalette::Base; // window background
    case 6:
        return QPalette::Dark; // window frame
    case 7:
        return QPalette::Text; // menu text
    case 8:
        return QPalette::Text; // window text
    case 13:
        return QPalette::Highlight; // highlight
    case 14:
        return QPalette::HighlightedText; // highlighted text
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Mid; // button shadow
    case 18:
        return QPalette::ButtonText; // button text
    case 20:
        return QPalette::Light; // button highlight
    case 23:
        return QPalette::ToolTipText; // hint text
    case 24:
        return QPalette::ToolTipBase; // hint background
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor layoutColour(std::uint32_t value, const QPalette& palette) {
    if ((value >> 24) == 0xFF) return palette.color(systemRole(std::uint8_t(value & 0xFF)));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace tvx
