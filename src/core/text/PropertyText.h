#pragma once

#include <cstdint>
#include <string>

namespace tvx {

// The texts and sums of the files manager's properties window, kept apart from the window so that
// tvx and the tests share them.

// n <= 1024: "n Bytes"; up to 1048576: "%.2f KB" of n / 1024; above: "%.2f MB" of n / 1048576.
std::string ShortSize(std::int64_t n, char decimalSeparator = '.');
// n with its digits in groups of three joined by ',': 1234567 -> "1,234,567".
std::string GroupedSize(std::int64_t n);
// "%.2d:%.2d" of whole minutes and the seconds left; minutes of 100 or more in full.
std::string DurationText(std::int64_t seconds);

// Whole seconds of a BOA video: frames x interval / 1000, in 64 bits, truncated.
std::int64_t BoaDurationSeconds(std::int64_t frames, std::int64_t intervalMs);
// Milliseconds of wave data: 1000 x dataBytes / avgBytesPerSec rounded to the nearest; 0 when
// the rate is 0.
std::int64_t WaveDurationMs(std::uint64_t dataBytes, std::uint32_t avgBytesPerSec);
// kbit/s of PCM: rate x channels x bits / 1000, rounded to the nearest.
std::int64_t WaveBitRateKbps(std::uint32_t samplesPerSec, std::uint16_t channels,
                             std::uint16_t bitsPerSample);

} // namespace tvx
