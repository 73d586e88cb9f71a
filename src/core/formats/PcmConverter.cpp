#include "core/formats/PcmConverter.h"

#include "core/Error.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <soxr.h>

namespace tvx {

namespace {

constexpr std::size_t BlockFrames = 16384;
constexpr std::uint32_t MaxRate = 1000000;
// What a wave file's 32-bit sizes can hold, less its headers.
constexpr std::uint64_t MaxDataSize = 0xFFFFFFFFull - 64;

struct SoxrDeleter {
    void operator()(soxr_t resampler) const { soxr_delete(resampler); }
};
using SoxrPtr = std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter>;

[[noreturn]] void unsupported() {
    throw Error("Unsupported wave format conversion");
}

bool convertible(const TWaveFormat& f) {
    return f.formatTag == TWaveFormat::Pcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           (f.channels == 1 || f.channels == 2) && f.samplesPerSec >= 1 &&
           f.samplesPerSec <= MaxRate && f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Samples of one block as floats in [-1, 1), mixed down to `channels` (1 or the source's).
void decode(const std::uint8_t* in, std::size_t frames, const TWaveFormat& from, int channels,
            std::vector<float>& out) {
    out.resize(frames * std::size_t(channels));
    const int sourceChannels = from.channels;
    auto sample = [&](std::size_t i) {
        if (from.bitsPerSample == 8) return (float(in[i]) - 128.0f) / 128.0f;
        const auto s = std::int16_t(std::uint16_t(in[2 * i] | in[2 * i + 1] << 8));
        return float(s) / 32768.0f;
    };
    for (std::size_t f = 0; f < frames; ++f) {
        if (channels == sourceChannels) {
            for (int c = 0; c < channels; ++c)
                out[f * std::size_t(channels) + std::size_t(c)] =
                    sample(f * std::size_t(sourceChannels) + std::size_t(c));
        } else {
            out[f] = (sample(2 * f) + sample(2 * f + 1)) * 0.5f;
        }
    }
}

// Appends frames of `channels` floats in the target format, copying mono into both sides when
// the target is stereo.
void encode(const float* in, std::size_t frames, int channels, const TWaveFormat& to,
            std::vector<std::uint8_t>& out) {
    const int copies = to.channels / channels;
    const std::size_t start = out.size();
    out.resize(start + frames * to.blockAlign);
    std::uint8_t* p = out.data() + start;
    for (std::size_t i = 0; i < frames * std::size_t(channels); ++i) {
        for (int k = 0; k < copies; ++k) {
            if (to.bitsPerSample == 8) {
                const long v = std::lrintf(in[i] * 128.0f) + 128;
                *p++ = std::uint8_t(std::clamp(v, 0L, 255L));
            } else {
                const long v = std::clamp(std::lrintf(in[i] * 32768.0f), -32768L, 32767L);
                *p++ = std::uint8_t(v);
                *p++ = std::uint8_t(std::uint16_t(v) >> 8);
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> convertPcm(const std::uint8_t* data, std::size_t size,
                                     const TWaveFormat& from, const TWaveFormat& to) {
    if (!convertible(from) || !convertible(to)) unsupported();
    const std::size_t frames = size / from.blockAlign;
    const double ratio = double(to.samplesPerSec) / double(from.samplesPerSec);
    const double expected = std::ceil(double(frames) * ratio) * to.blockAlign;
    if (expected > double(MaxDataSize)) unsupported();

    const int channels = std::min(from.channels, to.channels);
    SoxrPtr resampler;
    if (from.samplesPerSec != to.samplesPerSec) {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        resampler.reset(soxr_create(from.samplesPerSec, to.samplesPerSec, unsigned(channels),
                                    &error, &io, &quality, nullptr));
        if (error || !resampler) unsupported();
    }

    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(expected) + to.blockAlign);
    std::vector<float> block;
    // The resampler hands its output over in pieces of this buffer, whatever the rate ratio: a
    // ratio of 48000 to 1 must not ask for gigabytes before a single sample is there. A buffer no
    // larger than the whole output will be is enough.
    const std::size_t resampledFrames =
        std::min<std::size_t>(BlockFrames, std::size_t(expected / to.blockAlign) + 64);
    std::vector<float> resampled(resampledFrames * std::size_t(channels));
    // Feeds one block (or, with no input, the end of the stream) through the resampler until it
    // has taken all of it and, at the end, given all it holds.
    auto resample = [&](const float* in, std::size_t inFrames) {
        for (;;) {
            std::size_t used = 0, made = 0;
            if (soxr_process(resampler.get(), in, inFrames, &used, resampled.data(),
                             resampledFrames, &made))
                unsupported();
            encode(resampled.data(), made, channels, to, out);
            if (in) {
                in += used * std::size_t(channels);
                inFrames -= used;
                if (inFrames == 0) return;
            } else if (made == 0) {
                return;
            }
        }
    };

    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(BlockFrames, frames - done);
        decode(data + done * from.blockAlign, n, from, channels, block);
        if (resampler)
            resample(block.data(), n);
        else
            encode(block.data(), n, channels, to, out);
        done += n;
    }
    if (resampler) resample(nullptr, 0);
    if (out.size() > MaxDataSize) unsupported();
    return out;
}

} // namespace tvx
