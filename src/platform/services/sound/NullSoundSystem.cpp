/*
 * Refuses every sound by throwing the reason given at construction.
 */
#include "NullSoundSystem.h"

#include "core/Error.h"

namespace tvx {

void NullSoundSystem::play(const TWave&) {
    throw Error(m_reason);
}

} // namespace tvx
