#include "Messenger.h"

#include "NullMessenger.h"

namespace tvx {

std::unique_ptr<Messenger> Messenger::open() {
    // FIXME: the X11 back-end (ClientMessage events and window properties) comes with the
    // tutorial player's launchers.
    return std::make_unique<NullMessenger>("Messages between programs are not available.");
}

} // namespace tvx
