/*
 * Chooses the messenger: the X11 one when DISPLAY is set and the display opens, otherwise a
 * NullMessenger holding the reason.
 */
#include "Messenger.h"

#include "NullMessenger.h"
#include "x11/X11Messenger.h"

#include "core/Error.h"

#include <cstdlib>

namespace tvx {

std::unique_ptr<Messenger> Messenger::open() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return std::make_unique<NullMessenger>("Messages between programs need an X display.");
    try {
        return std::make_unique<X11Messenger>();
    } catch (const Error& error) {
        return std::make_unique<NullMessenger>(error.what());
    }
}

} // namespace tvx
