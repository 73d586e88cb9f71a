// Feeds arbitrary bytes to the wave parser, then asks what the properties window and the audio
// export ask: the standard number, the format text, the duration, and a conversion to the
// standard format chosen by the last byte. A conversion either fails and changes nothing, or
// gives exactly that format. Reading the header alone must find what a whole load finds.

#include "core/Error.h"
#include "core/formats/TWave.h"
#include "core/io/MemoryStream.h"
#include "core/text/PropertyText.h"

#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<tvx::TWaveHeader> header;
    std::string headerError;
    try {
        tvx::ConstMemoryStream stream(data, size);
        header = tvx::TWave::ReadHeader(stream);
    } catch (const tvx::Error& e) {
        headerError = e.what();
    }
    tvx::TWave wave;
    try {
        wave.LoadFromBytes({data, data + size});
    } catch (const tvx::Error& e) {
        if (header || headerError != e.what()) __builtin_trap();
        return 0;
    }
    if (!header || !(header->format == wave.Format()) || header->dataSize != wave.DataSize())
        __builtin_trap();
    if (wave.Data() < wave.Bytes().data() ||
        wave.Data() + wave.DataSize() > wave.Bytes().data() + wave.Bytes().size())
        __builtin_trap();
    const tvx::TWaveFormat format = wave.Format();
    const int number = wave.StandardFormat();
    if (number < 0 || number > tvx::StandardFormatCount || wave.FormatText().empty())
        __builtin_trap();
    tvx::DurationText(tvx::WaveDurationMs(wave.DataSize(), format.avgBytesPerSec) / 1000);
    tvx::WaveBitRateKbps(format.samplesPerSec, format.channels, format.bitsPerSample);

    const int target = size ? data[size - 1] % 22 : 0; // 0 and 21 must be refused
    // Every rate is tried, 1 Hz too; only the amount of sound is kept small. Up-sampling stretches
    // each frame by the rate ratio (48000 from 1 Hz), so the conversion is left out where the
    // result would pass 2^20 frames, to keep each input quick.
    if (format.blockAlign != 0 && format.samplesPerSec != 0 &&
        wave.DataSize() / format.blockAlign * 48000 / format.samplesPerSec > (1u << 20))
        return 0;
    const auto before = wave.Bytes();
    if (!wave.ConvertTo(target)) {
        if (wave.Bytes() != before) __builtin_trap();
    } else if (wave.Bytes() != before) {
        const tvx::TWaveFormat want = tvx::StandardWaveFormat(target);
        if (!(wave.Format() == want) || wave.DataSize() % want.blockAlign != 0) __builtin_trap();
    }
    return 0;
}
