#include "InputWatch.h"

#include "NullInputWatch.h"
#include "TXoltWatch.h"
#include "XoltWatchProtocol.h"

#include "core/Error.h"
#include "core/settings/UserDirectories.h"

namespace tvx {

std::unique_ptr<InputWatch> InputWatch::open(Messenger& messenger,
                                             std::chrono::milliseconds findLimit) {
    try {
        return std::make_unique<TXoltWatch>(
            messenger, HostProgramCandidates(ProgramDirectory(), xoltwatch::HostProgram),
            findLimit);
    } catch (const Error& error) {
        // No display to watch (the messenger says why).
        return std::make_unique<NullInputWatch>(error.what());
    }
}

} // namespace tvx
