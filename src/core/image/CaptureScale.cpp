#include "core/image/CaptureScale.h"

namespace tvx {

namespace {

// The three tests of a zoom-in, each on the values the previous one left.
TFraction zoomInTests(TFraction s) {
    if (s.Num != 1 && s.Num < LargestCaptureScale)
        ++s.Num;
    if (s.Num == 1 && s.Den == 1)
        s.Num = 2;
    if (s.Den > 1)
        --s.Den;
    return s;
}

} // namespace

TFraction ZoomIn(TFraction scale) { return zoomInTests(scale); }

TFraction ZoomOut(TFraction s) {
    if (s.Num > 1)
        --s.Num;
    if (s.Num == 1 && s.Den < LargestCaptureScale)
        ++s.Den;
    return s;
}

TFraction ZoomCycle(TFraction s) {
    // From the top of the range the cycle jumps past the bottom, so that the last test of a
    // zoom-in brings it to 1/10.
    if (s.Num == LargestCaptureScale)
        s = {1, LargestCaptureScale + 1};
    return zoomInTests(s);
}

std::string ZoomLabelText(const TFraction& s) {
    if (s.Num == 1 && s.Den == 1)
        return "1 X";
    if (s.Num != 1)
        return std::to_string(s.Num) + " X";
    return s.Text();
}

} // namespace tvx
