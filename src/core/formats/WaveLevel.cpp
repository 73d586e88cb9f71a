#include "core/formats/WaveLevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tvx {

namespace {

constexpr std::uint16_t IeeeFloatTag = 3;

// Bytes of one sample of one channel for the layouts a level can be read from; 0 for others.
std::size_t sampleBytes(const TWaveFormat& format) {
    if (format.formatTag == IeeeFloatTag) return format.bitsPerSample == 32 ? 4 : 0;
    if (format.formatTag != TWaveFormat::Pcm) return 0;
    switch (format.bitsPerSample) {
    case 8:
    case 16:
    case 24:
    case 32:
        return format.bitsPerSample / 8u;
    default:
        return 0;
    }
}

int percentOf(double share) {
    return int(std::lround(std::clamp(share, 0.0, 1.0) * 100.0));
}

} // namespace

int PeakLevel(const TWaveFormat& format, const std::uint8_t* data, std::size_t size) {
    const std::size_t width = sampleBytes(format);
    if (width == 0 || size < width) return 0;
    const std::size_t count = size / width;
    if (format.formatTag == IeeeFloatTag) {
        float peak = 0;
        for (std::size_t i = 0; i < count; ++i) {
            float sample;
            std::memcpy(&sample, data + i * 4, 4);
            // A NaN compares false and is passed over.
            if (std::fabs(sample) > peak) peak = std::fabs(sample);
        }
        return percentOf(peak);
    }
    // Magnitudes in 32-bit steps of the sample's own width: the negative full scale is exactly
    // one step louder than the positive one, and both read 100.
    std::uint32_t peak = 0;
    switch (width) {
    case 1:
        for (std::size_t i = 0; i < count; ++i)
            peak = std::max<std::uint32_t>(peak, std::uint32_t(std::abs(int(data[i]) - 128)));
        return percentOf(double(peak) / 128.0);
    case 2:
        for (std::size_t i = 0; i < count; ++i) {
            const auto sample = std::int16_t(data[2 * i] | data[2 * i + 1] << 8);
            peak = std::max<std::uint32_t>(peak, std::uint32_t(std::abs(int(sample))));
        }
        return percentOf(double(peak) / 32768.0);
    case 3:
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = data + 3 * i;
            // The top byte shifted into place carries the sign.
            const std::int32_t sample =
                std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                             std::uint32_t(p[2]) << 24) >>
                8;
            peak = std::max<std::uint32_t>(peak, std::uint32_t(std::abs(sample)));
        }
        return percentOf(double(peak) / 8388608.0);
    default: {
        std::uint64_t peak32 = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = data + 4 * i;
            const auto sample = std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                             std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
            peak32 = std::max<std::uint64_t>(peak32, std::uint64_t(std::abs(std::int64_t(sample))));
        }
        return percentOf(double(peak32) / 2147483648.0);
    }
    }
}

LevelBlock LevelBlockAt(const TWaveFormat& format, std::size_t dataSize, std::int64_t frame,
                        int blockMs) {
    const std::size_t frameBytes = sampleBytes(format) * format.channels;
    if (frameBytes == 0 || frame < 0 || blockMs <= 0) return {};
    const std::uint64_t frames = dataSize / frameBytes;
    if (std::uint64_t(frame) >= frames) return {};
    // At least one frame a block, however low the rate.
    const std::uint64_t blockFrames =
        std::max<std::uint64_t>(1, std::uint64_t(format.samplesPerSec) * unsigned(blockMs) / 1000);
    const std::uint64_t first = std::uint64_t(frame) / blockFrames * blockFrames;
    const std::uint64_t count = std::min(blockFrames, frames - first);
    return {std::size_t(first * frameBytes), std::size_t(count * frameBytes)};
}

} // namespace tvx
