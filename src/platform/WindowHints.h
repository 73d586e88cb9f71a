#pragma once

#include <cstdint>

namespace tvx {

// What the window manager reads from the program's own top-level windows, where the toolkit
// leaves it out of date.
class WindowHints {
public:
    virtual ~WindowHints() = default;

    // The window (a native window id) asks to be shown, not minimised, the next time it is
    // mapped. A toolkit that minimises a window marks it as starting minimised (the WM_HINTS
    // initial state of ICCCM 4.1.2.4) and keeps that mark after the window manager restored it,
    // so a window that is later hidden and shown again would come back minimised. Nothing
    // changes for a window that asks for no state or already to be shown, nor for a window that
    // does not exist.
    virtual void startShown(std::uint32_t window) = 0;
    // Whether a compositing manager draws the screen at this moment, so that a window's opacity
    // shows (and a fade can be seen rather than a window that stays opaque until it vanishes).
    virtual bool compositing() = 0;
};

} // namespace tvx
