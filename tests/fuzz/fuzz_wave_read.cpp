// Feeds arbitrary bytes to the wave parser, then asks what the properties window and the audio
// export ask: the standard number, the format text, the duration, and a conversion to the
// standard format chosen by the last byte. A conversion either fails and changes nothing, or
// gives exactly that format.

#include "core/Error.h"
#include "core/text/PropertyText.h"
#include "core/formats/TWave.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tvx::TWave wave;
    try {
        wave.LoadFromBytes({data, data + size});
    } catch (const tvx::Error&) {
        return 0;
    }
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
    // Rates near 1 Hz stretch a few bytes into many seconds: keep each input quick.
    if (format.samplesPerSec < 1000) return 0;
    const auto before = wave.Bytes();
    if (!wave.ConvertTo(target)) {
        if (wave.Bytes() != before) __builtin_trap();
    } else if (wave.Bytes() != before) {
        const tvx::TWaveFormat want = tvx::StandardWaveFormat(target);
        if (!(wave.Format() == want) || wave.DataSize() % want.blockAlign != 0) __builtin_trap();
    }
    return 0;
}
