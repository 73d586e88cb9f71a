#pragma once

#include <cstdint>
#include <string>

namespace tvx {

class BoundedReader;
class FieldWriter;

// The fields of a wave file's format chunk that every format has (the first 16 bytes).
struct TWaveFormat {
    static constexpr std::uint16_t Pcm = 1;
    // WAVE_FORMAT_EXTENSIBLE: the sample format is the sub-format GUID after the 16 bytes.
    static constexpr std::uint16_t Extensible = 0xFFFE;
    static constexpr std::size_t Size = 16;

    std::uint16_t formatTag = Pcm;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;

    bool operator==(const TWaveFormat&) const = default;

    // The 16 bytes of the chunk, little-endian.
    static TWaveFormat read(BoundedReader& in);
    void write(FieldWriter& out) const;
    // The same, from and to an array of at least 16 bytes.
    static TWaveFormat read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;
};

// The twenty standard PCM formats, numbered 1 to 20: 8000, 11025, 22050, 44100 and 48000
// samples per second, each with 8 and 16 bits, each mono (odd numbers) and stereo (even).
constexpr int StandardFormatCount = 20;

// Plain PCM for a number 1..20: block alignment = channels x bits / 8, average bytes per
// second = samples per second x block alignment. The number must be in range.
TWaveFormat StandardWaveFormat(int number);
// The number of the standard format with exactly these channels, rate and bits, PCM only;
// 0 for any other format.
int StandardFormatNumber(const TWaveFormat& format);
// "PCM 44.100 kHz, 16 Bit, Stereo"; "Mono" or "Stereo" for one or two channels, "%d Ch" for
// other counts; "PCM " only for PCM. The rate in kHz with three decimals and the separator given
// (the user's locale's, which the caller knows).
std::string WaveFormatText(const TWaveFormat& format, char decimalSeparator = '.');

} // namespace tvx
