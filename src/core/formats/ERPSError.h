#pragma once

#include "core/Error.h"

namespace tvx {

// The RPS codec's failures, with the texts the user sees.
class ERPSError : public Error {
public:
    static constexpr const char* ReadFailed = "Can not read data or data is invalid.";
    static constexpr const char* WriteFailed = "Can not write data.";
    static constexpr const char* ClipboardStoreFailed = "Failed to store RPS on clipboard.";
    static constexpr const char* UnsupportedClipboardFormat = "Unsupported clipboard format.";

    using Error::Error;
};

} // namespace tvx
