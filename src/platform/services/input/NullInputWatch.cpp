#include "NullInputWatch.h"

#include "core/Error.h"

namespace tvx {

void NullInputWatch::start(InputEvents&) {
    throw Error(m_reason);
}

} // namespace tvx
