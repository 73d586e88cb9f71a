#pragma once

#include "core/image/TFraction.h"

#include <string>

namespace tvx {

// The capture scale's three steps and its label. The scale runs 1/10 ... 1/2, 1 X, 2 X ... 10 X;
// each step changes Num or Den alone, in the fixed order of tests that gives the camera window its
// feel (zooming out of 2 X skips 1 X and lands on 1/2).
constexpr std::int64_t LargestCaptureScale = 10;

// F3: 1/10 -> 1/9, 1/2 -> 1 X, 1 X -> 2 X, 9 X -> 10 X; 10 X stays.
TFraction ZoomIn(TFraction scale);
// F4: 10 X -> 9 X, 2 X -> 1/2, 1 X -> 1/2, 1/9 -> 1/10; 1/10 stays.
TFraction ZoomOut(TFraction scale);
// A click on the label cycles 1 X, 2 X, ..., 10 X, 1/10, 1/9, ..., 1/2, 1 X.
TFraction ZoomCycle(TFraction scale);
// "1 X", "2 X" ... "10 X", or the fraction's text "1/2" ... "1/10".
std::string ZoomLabelText(const TFraction& scale);

} // namespace tvx
