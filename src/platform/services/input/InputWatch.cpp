#include "InputWatch.h"

#include "NullInputWatch.h"

namespace tvx {

std::unique_ptr<InputWatch> InputWatch::open(std::chrono::milliseconds) {
    // FIXME: the client of the hook host (its window found or the program started, then the
    // announcement) comes with the hook host itself.
    return std::make_unique<NullInputWatch>("The desktop's input cannot be watched.");
}

} // namespace tvx
