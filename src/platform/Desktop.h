#pragma once

#include "CursorSource.h"
#include "ScreenCopy.h"
#include "ScreenMetrics.h"
#include "WindowHints.h"
#include "WindowLocator.h"

#include <memory>

namespace tvx {

// One connection to the machine's screen, handing out its services. Not thread-safe: use it on
// one thread, as the programs do.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual ScreenCopy& screenCopy() = 0;
    virtual CursorSource& cursor() = 0;
    virtual WindowLocator& windows() = 0;
    virtual ScreenMetrics& metrics() = 0;
    virtual WindowHints& windowHints() = 0;

    // The X11 back-end when the display named by $DISPLAY can be opened; otherwise a back-end
    // whose every call throws an Error saying why there is no screen to capture.
    static std::unique_ptr<Desktop> open();
};

} // namespace tvx
