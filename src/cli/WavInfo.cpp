#include "InfoFormat.h"

#include "core/formats/TWave.h"
#include "core/io/FileStream.h"
#include "core/text/PropertyText.h"

namespace tvx::cli {

namespace {

// The measures the files manager's properties window shows for a sound, from the header alone:
// the samples are not read, however large the file.
InfoLines describeWav(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    const TWaveHeader wave = TWave::ReadHeader(file);
    const TWaveFormat& f = wave.format;
    const std::int64_t ms = WaveDurationMs(wave.dataSize, f.avgBytesPerSec);
    return {
        {"format", "WAV"},
        {"channels", std::to_string(f.channels)},
        {"rate", std::to_string(f.samplesPerSec)},
        {"bits", std::to_string(f.bitsPerSample)},
        {"standard", std::to_string(wave.StandardFormat())},
        {"text", wave.FormatText()},
        {"duration", DurationText(ms / 1000)},
        {"bitrate", std::to_string(WaveBitRateKbps(f.samplesPerSec, f.channels, f.bitsPerSample))},
        {"data", std::to_string(wave.dataSize)},
    };
}

const InfoFormat::Registrar registrar{{".wav", describeWav}};

} // namespace

} // namespace tvx::cli
