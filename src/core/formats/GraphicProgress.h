#pragma once

#include <functional>
#include <string_view>

namespace tvx {

enum class TProgressStage { Starting, Running, Ending };

// One progress report of a picture codec while it loads or saves: the stage, the percentage
// done, whether the picture should be redrawn now, the part of the picture concerned (left, top,
// right, bottom) and a short text ("Starting", "Loading", ...).
struct GraphicProgress {
    TProgressStage stage;
    int percent;
    bool redraw;
    int left, top, right, bottom;
    std::string_view message;
};

using TProgressEvent = std::function<void(const GraphicProgress&)>;

} // namespace tvx
