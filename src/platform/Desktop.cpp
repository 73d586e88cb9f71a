#include "Desktop.h"

#include "NullDesktop.h"
#include "platform/x11/X11Desktop.h"

#include "core/Error.h"

namespace tvx {

std::unique_ptr<Desktop> Desktop::open() {
    try {
        return std::make_unique<x11::X11Desktop>();
    } catch (const Error& e) {
        return std::make_unique<NullDesktop>(e.what());
    }
}

} // namespace tvx
