/*
 * Makes fractions reduced to lowest terms, with the sign kept on Num. Both terms are reduced as
 * unsigned magnitudes, so INT64_MIN has a magnitude too. signedValue turns them back and throws
 * std::overflow_error for a result int64 cannot hold.
 */
#include "core/image/TFraction.h"

#include <limits>
#include <numeric>
#include <stdexcept>

namespace tvx {

namespace {

std::uint64_t magnitude(std::int64_t v) {
    // Through unsigned arithmetic so that INT64_MIN has a magnitude too.
    return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
}

std::int64_t signedValue(bool negative, std::uint64_t magnitude) {
    constexpr std::uint64_t maxPositive = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (!negative) {
        if (magnitude > maxPositive)
            throw std::overflow_error("Fraction out of range");
        return std::int64_t(magnitude);
    }
    // A negative result may reach 2^63, which is INT64_MIN itself. Make(INT64_MIN, 1) stays
    // INT64_MIN/1, but Make(1, INT64_MIN) throws, because Den would be 2^63.
    if (magnitude > maxPositive + 1)
        throw std::overflow_error("Fraction out of range");
    return magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                        : -std::int64_t(magnitude);
}

} // namespace

TFraction TFraction::Make(std::int64_t num, std::int64_t den) {
    std::uint64_t n = magnitude(num);
    std::uint64_t d = magnitude(den);
    // With a zero on either side the divisor is 1, so 0/5 stays 0/5 and 5/0 stays 5/0.
    const std::uint64_t divisor = (n == 0 || d == 0) ? 1 : std::gcd(n, d);
    n /= divisor;
    d /= divisor;
    // A zero numerator is never negative, so Make(0, -5) gives 0/5.
    const bool negative = (num < 0) != (den < 0) && n != 0;
    TFraction result;
    result.Num = signedValue(negative, n);
    result.Den = signedValue(false, d);
    return result;
}

long double TFraction::Value() const { return static_cast<long double>(Num) / Den; }

std::string TFraction::Text() const { return std::to_string(Num) + "/" + std::to_string(Den); }

} // namespace tvx
