#include "NullDesktop.h"

#include "core/Error.h"

namespace tvx {

void NullDesktop::fail() const { throw Error(m_reason); }

} // namespace tvx
