/*
 * Turns the texts of the capture options shared by shot and record into a capture target, a scale
 * fraction and a smoothing choice. Each function throws UsageError with a message that shows the
 * accepted form.
 */
#include "CaptureArgs.h"

#include "Args.h"

#include <vector>

namespace tvx::cli {

namespace {

// Splits "a,b,c" into whole numbers; throws UsageError unless there are exactly `count`.
std::vector<int> parseNumbers(const std::string& text, std::size_t count, const std::string& what) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // Each piece between commas must be a whole number within plus or minus one million:
        // "1,,3" fails on its empty piece. When no comma is left, substr takes the rest of the
        // text.
        numbers.push_back(
            int(parseInteger(text.substr(start, comma - start), -1000000, 1000000, what)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is checked only after every piece has been parsed, so "1,2,3" given for rect
    // parses and then fails as too few numbers.
    if (numbers.size() != count)
        throw UsageError{what + " needs " + std::to_string(count) + " numbers separated by commas"};
    return numbers;
}

} // namespace

CaptureTarget parseTarget(const std::string& text) {
    CaptureTarget target;
    const auto colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : text.substr(colon + 1);
    // When there is no colon, kind is the whole text. "desktop:" is rejected, and so are "rect",
    // "control" and "mouse" without a colon.
    if (kind == "desktop" && colon == std::string::npos) {
        target.type = CaptureType::Desktop;
    } else if (kind == "rect" && colon != std::string::npos) {
        const auto n = parseNumbers(value, 4, "rect:L,T,R,B");
        target.type = CaptureType::Rectangle;
        target.CaptureRect = {n[0], n[1], n[2], n[3]};
        // A rectangle that isEmpty rejects, reversed or flat, is refused here rather than
        // recorded.
        if (target.CaptureRect.isEmpty())
            throw UsageError{"rect:L,T,R,B needs R above L and B above T"};
    } else if (kind == "control" && colon != std::string::npos) {
        const auto n = parseNumbers(value, 2, "control:X,Y");
        target.type = CaptureType::Control;
        target.CapturePoint = {n[0], n[1]};
    } else if (kind == "mouse" && colon != std::string::npos) {
        target.type = CaptureType::AroundMouse;
        int width = 0, height = 0;
        parseSize(value, width, height);
        target.CaptureSize = {width, height};
    } else {
        throw UsageError{"The target is desktop, rect:L,T,R,B, control:X,Y or mouse:WxH"};
    }
    return target;
}

TFraction parseScale(const std::string& text) {
    const std::string what = "The scale's N";
    // "1/4" gives 1/4 and "3" gives 3/1. "1/0" and "2/3" fail, the latter because "2/3" is not a
    // whole number.
    if (text.rfind("1/", 0) == 0)
        return TFraction::Make(1, parseInteger(text.substr(2), 1, 10, what));
    return TFraction::Make(parseInteger(text, 1, 10, what), 1);
}

Smoothing parseSmoothing(const std::string& text) {
    // The comparison is case-sensitive, so "On" is rejected.
    if (text != "on" && text != "off") throw UsageError{"--smooth is on or off"};
    return text == "on" ? Smoothing::On : Smoothing::Off;
}

} // namespace tvx::cli
