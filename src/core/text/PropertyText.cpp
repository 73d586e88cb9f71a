/*
 * Computes the sizes, durations and bit rates a properties window shows, each in a function of its
 * own working on integers. The sums avoid overflow by dividing first or by widening to 64 bits.
 * Decimal sizes go through fixedDecimals, so the separator is the caller's.
 */
#include "core/text/PropertyText.h"

#include "core/text/DecimalText.h"

#include <cstdio>

namespace tvx {

std::string ShortSize(std::int64_t n, char decimalSeparator) {
    if (n <= 1024) return std::to_string(n) + " Bytes";
    // 1536 bytes give 1536 / 1024 = 1.5, which shows as "1.50 KB".
    if (n <= 1048576) return fixedDecimals(double(n) / 1024.0, 2, decimalSeparator) + " KB";
    return fixedDecimals(double(n) / 1048576.0, 2, decimalSeparator) + " MB";
}

std::string GroupedSize(std::int64_t n) {
    const bool negative = n < 0;
    // Unsigned, so that the most negative count has a magnitude too.
    std::uint64_t rest = negative ? 0 - std::uint64_t(n) : std::uint64_t(n);
    std::string text;
    while (rest >= 1000) {
        char group[8];
        // %.3u pads each group to three digits. 1000005 gives ",005", then ",000", and leaves 1,
        // so the result is "1,000,005".
        std::snprintf(group, sizeof group, ",%.3u", unsigned(rest % 1000));
        text.insert(0, group);
        rest /= 1000;
    }
    text.insert(0, std::to_string(rest));
    return negative ? "-" + text : text;
}

std::string DurationText(std::int64_t seconds) {
    char text[48];
    // 125 seconds give "02:05".
    std::snprintf(text, sizeof text, "%.2lld:%.2lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::int64_t BoaDurationSeconds(std::int64_t frames, std::int64_t intervalMs) {
    return frames * intervalMs / 1000;
}

std::int64_t WaveDurationMs(std::uint64_t dataBytes, std::uint32_t avgBytesPerSec) {
    if (avgBytesPerSec == 0) return 0;
    // Whole seconds first, so that 1000 x the bytes cannot overflow.
    const std::uint64_t seconds = dataBytes / avgBytesPerSec;
    const std::uint64_t rest = dataBytes % avgBytesPerSec;
    // 1000 bytes at 3 bytes/s give 333 whole seconds and 1 byte left. (1000 + 1) / 3 = 333, so the
    // result is 333333 ms.
    return std::int64_t(seconds * 1000 + (rest * 1000 + avgBytesPerSec / 2) / avgBytesPerSec);
}

std::int64_t WaveBitRateKbps(std::uint32_t samplesPerSec, std::uint16_t channels,
                             std::uint16_t bitsPerSample) {
    const std::uint64_t bits = std::uint64_t(samplesPerSec) * channels * bitsPerSample;
    // 44100 Hz, 2 channels, 16 bits give 1411200 bits; adding 500 and dividing by 1000 gives 1411.
    return std::int64_t((bits + 500) / 1000);
}

} // namespace tvx
