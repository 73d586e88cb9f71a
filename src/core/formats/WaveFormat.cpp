/*
 * Reads and writes the 16 common bytes of a format chunk, builds the twenty standard PCM formats
 * from their numbers, finds a format's number and puts a format into words. The pointer forms of
 * read and write wrap the field forms over a memory stream of exactly those 16 bytes.
 * StandardFormatNumber tries each StandardWaveFormat in turn.
 */
#include "core/formats/WaveFormat.h"

#include "core/io/BoundedReader.h"
#include "core/io/FieldWriter.h"
#include "core/io/MemoryStream.h"
#include "core/text/DecimalText.h"

#include <cassert>
#include <cstring>

namespace tvx {

namespace {

// Indexed by (number - 1) / 4, so each rate covers four numbers.
constexpr std::uint32_t StandardRates[] = {8000, 11025, 22050, 44100, 48000};

} // namespace

TWaveFormat TWaveFormat::read(BoundedReader& in) {
    TWaveFormat format;
    format.formatTag = in.u16();
    format.channels = in.u16();
    format.samplesPerSec = in.u32();
    format.avgBytesPerSec = in.u32();
    format.blockAlign = in.u16();
    format.bitsPerSample = in.u16();
    return format;
}

void TWaveFormat::write(FieldWriter& out) const {
    out.u16(formatTag);
    out.u16(channels);
    out.u32(samplesPerSec);
    out.u32(avgBytesPerSec);
    out.u16(blockAlign);
    out.u16(bitsPerSample);
}

TWaveFormat TWaveFormat::read(const std::uint8_t* bytes) {
    ConstMemoryStream stream(bytes, Size);
    BoundedReader in(stream, "Stream read error");
    return read(in);
}

void TWaveFormat::write(std::uint8_t* bytes) const {
    MemoryStream stream;
    FieldWriter out(stream);
    write(out);
    // The fields reach the stream only after the flush, so the copy must follow it.
    out.flush();
    std::memcpy(bytes, stream.bytes().data(), Size);
}

TWaveFormat StandardWaveFormat(int number) {
    assert(number >= 1 && number <= StandardFormatCount);
    const int index = number - 1;
    TWaveFormat format;
    format.formatTag = TWaveFormat::Pcm;
    // Example: number 8 gives index 7, channels 7 % 2 + 1 = 2, bits 16 since 7 / 2 = 3 is odd,
    // rate StandardRates[1] = 11025, block alignment 4 and 44100 bytes per second.
    format.channels = std::uint16_t(index % 2 + 1);
    format.bitsPerSample = std::uint16_t(index / 2 % 2 ? 16 : 8);
    format.samplesPerSec = StandardRates[index / 4];
    format.blockAlign = std::uint16_t(format.channels * format.bitsPerSample / 8);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    return format;
}

int StandardFormatNumber(const TWaveFormat& format) {
    if (format.formatTag != TWaveFormat::Pcm) return 0;
    for (int number = 1; number <= StandardFormatCount; ++number) {
        const TWaveFormat standard = StandardWaveFormat(number);
        // Block alignment and bytes per second are not compared, so PCM whose channels, rate and
        // bits match gets the number even when those two fields differ.
        if (standard.channels == format.channels &&
            standard.samplesPerSec == format.samplesPerSec &&
            standard.bitsPerSample == format.bitsPerSample)
            return number;
    }
    return 0;
}

std::string WaveFormatText(const TWaveFormat& format, char decimalSeparator) {
    // 44100 becomes "44.100" with the default separator.
    std::string text = fixedDecimals(format.samplesPerSec / 1000.0, 3, decimalSeparator);
    text += " kHz, " + std::to_string(format.bitsPerSample) + " Bit, ";
    if (format.channels == 1)
        text += "Mono";
    else if (format.channels == 2)
        text += "Stereo";
    else
        text += std::to_string(format.channels) + " Ch";
    return format.formatTag == TWaveFormat::Pcm ? "PCM " + text : text;
}

} // namespace tvx
