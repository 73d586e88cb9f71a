/*
 * Throws the stored reason for the NullMessenger calls that must fail.
 */
#include "NullMessenger.h"

#include "core/Error.h"

namespace tvx {

void NullMessenger::fail() const {
    throw Error(m_reason);
}

} // namespace tvx
