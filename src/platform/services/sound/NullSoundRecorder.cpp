/*
 * Refuses every recording by throwing the reason given at construction.
 */
#include "NullSoundRecorder.h"

#include "core/Error.h"

namespace tvx {

void NullSoundRecorder::start(const std::string&, const TWaveFormat&) {
    throw Error(m_reason);
}

} // namespace tvx
