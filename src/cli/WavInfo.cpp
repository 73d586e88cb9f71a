#include "InfoFormat.h"

#include "core/text/PropertyText.h"
#include "core/formats/TWave.h"

namespace tvx::cli {

namespace {

// The measures the files manager's properties window shows for a sound.
InfoLines describeWav(const std::string& path) {
    TWave wave;
    wave.LoadFromFile(path);
    const TWaveFormat& f = wave.Format();
    const std::int64_t ms = WaveDurationMs(wave.DataSize(), f.avgBytesPerSec);
    return {
        {"format", "WAV"},
        {"channels", std::to_string(f.channels)},
        {"rate", std::to_string(f.samplesPerSec)},
        {"bits", std::to_string(f.bitsPerSample)},
        {"standard", std::to_string(wave.StandardFormat())},
        {"text", wave.FormatText()},
        {"duration", DurationText(ms / 1000)},
        {"bitrate", std::to_string(WaveBitRateKbps(f.samplesPerSec, f.channels, f.bitsPerSample))},
        {"data", std::to_string(wave.DataSize())},
    };
}

const InfoFormat::Registrar registrar{{".wav", describeWav}};

} // namespace

} // namespace tvx::cli
