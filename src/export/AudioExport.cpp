/*
 * Loads the source into a TWave, converts it only when a nonzero format is asked for and differs
 * from the file's own, then writes the result into the target through ReplaceFile's callback.
 */
#include "AudioExport.h"

#include "core/Error.h"
#include "core/formats/TWave.h"
#include "core/io/AtomicFile.h"

namespace tvx {

void ExportWave(const std::string& source, const std::string& target, int standardFormat) {
    TWave wave;
    wave.LoadFromFile(source);
    if (standardFormat != 0 && wave.StandardFormat() != standardFormat &&
        !wave.ConvertTo(standardFormat))
        throw Error("Could not convert audio format.");
    ReplaceFile(target, [&](Stream& out) { wave.SaveToStream(out); });
}

} // namespace tvx
