#pragma once

// Wave files of a tone (440 Hz unless asked otherwise) in any PCM layout, for tests that play
// and record sound.

#include "core/formats/TWave.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tvx::testing {

constexpr std::uint16_t IeeeFloatTag = 3;

// `level` is the tone's amplitude as a share of full scale.
inline TWave toneWave(std::uint16_t formatTag, std::uint16_t bits, std::uint16_t channels,
                      std::uint32_t rate, double seconds, double level, double frequency = 440) {
    TWaveFormat format;
    format.formatTag = formatTag;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = std::uint16_t(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    const auto frames = std::size_t(seconds * rate);
    std::vector<std::uint8_t> data;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data.push_back(std::uint8_t(value >> (8 * i)));
    };
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double value = level * std::sin(2 * M_PI * frequency * double(frame) / rate);
        for (int channel = 0; channel < channels; ++channel) {
            if (formatTag == IeeeFloatTag) {
                const float sample = float(value);
                std::uint32_t bitsOf = 0;
                std::memcpy(&bitsOf, &sample, 4);
                put(bitsOf, 4);
            } else if (bits == 8) {
                put(std::uint32_t(std::lround(128 + value * 127)), 1); // unsigned, 128 is silence
            } else {
                const double full = std::ldexp(1.0, bits - 1) - 1;
                put(std::uint32_t(std::int32_t(std::llround(value * full))), bits / 8);
            }
        }
    }
    return TWave::FromPcm(format, data.data(), data.size());
}

// 16-bit mono at 44.1 kHz, the capture sound's own layout.
inline TWave toneWave(double seconds, double level) {
    return toneWave(TWaveFormat::Pcm, 16, 1, 44100, seconds, level);
}

} // namespace tvx::testing
