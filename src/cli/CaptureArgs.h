#pragma once

#include "capture/CaptureTarget.h"
#include "core/image/ScaleImage.h"
#include "core/image/TFraction.h"

#include <string>

namespace tvx::cli {

// The capture options that tvx shot and tvx record share, parsed as both describe them.

// "desktop", "rect:L,T,R,B", "control:X,Y" or "mouse:WxH"; throws UsageError otherwise.
CaptureTarget parseTarget(const std::string& text);
// "N" enlarges N times, "1/N" contracts; N from 1 to 10, as the capture scale allows.
TFraction parseScale(const std::string& text);
// "on" or "off".
Smoothing parseSmoothing(const std::string& text);

} // namespace tvx::cli
