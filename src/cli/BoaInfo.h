#pragma once

#include "InfoFormat.h"

namespace tvx {
class Stream;
}

namespace tvx::cli {

// The header and frame count of BOA data: version, width, height, interval, title, frames.
// Throws what TBOA::OpenRead throws.
InfoLines describeBoaData(Stream& stream);

} // namespace tvx::cli
