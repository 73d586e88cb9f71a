#pragma once

#include <cstdint>
#include <string>

namespace tvx {

// A vulgar fraction of two signed 64-bit integers; the capture scale is one (1/1, k/1 or 1/k for
// k from 2 to 10). The fields are plain so that the scale steps can change one of them alone.
struct TFraction {
    std::int64_t Num = 1;
    std::int64_t Den = 1;

    // Reduced by the largest common divisor (1 when either is 0), with the sign moved to Num so
    // that Den is never negative. Throws std::overflow_error when the result does not fit, which
    // only the extremes of int64 can cause (1 / INT64_MIN).
    static TFraction Make(std::int64_t num, std::int64_t den);

    // Num / Den in extended precision.
    long double Value() const;
    // "Num/Den" in decimal, for example "1/3" or "-2/1".
    std::string Text() const;

    bool operator==(const TFraction&) const = default;
};

} // namespace tvx
