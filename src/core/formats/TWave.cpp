#include "core/formats/TWave.h"

#include "core/Error.h"
#include "core/formats/PcmConverter.h"
#include "core/io/BoundedReader.h"
#include "core/io/FieldWriter.h"
#include "core/io/FileStream.h"
#include "core/io/MemoryStream.h"

#include <algorithm>

#include <cstring>
#include <new>

namespace tvx {

namespace {

// Where the data ends before a field the walk asked for; the walk asks first, so this would be a
// fault of the walk itself.
constexpr const char* DamagedChunk = "Invalid wave file: damaged chunk";

[[noreturn]] void invalid(const std::string& what) {
    throw Error("Invalid wave file: " + what);
}

// The file's first 12 bytes: "RIFF", the size of what follows, "WAVE".
struct RiffHeader {
    static constexpr std::size_t Size = 12;

    char riff[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t size = 0;
    char wave[4] = {'W', 'A', 'V', 'E'};

    bool valid() const {
        return std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(wave, "WAVE", 4) == 0;
    }
    static RiffHeader read(BoundedReader& in) {
        RiffHeader header;
        in.bytes(header.riff, 4);
        header.size = in.u32();
        in.bytes(header.wave, 4);
        return header;
    }
    void write(FieldWriter& out) const {
        out.bytes(riff, 4);
        out.u32(size);
        out.bytes(wave, 4);
    }
};

// The head of every chunk; its body follows, padded to an even length.
struct ChunkHead {
    static constexpr std::size_t Size = 8;

    char id[4] = {};
    std::uint32_t length = 0;

    bool is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
    static ChunkHead read(BoundedReader& in) {
        ChunkHead head;
        in.bytes(head.id, 4);
        head.length = in.u32();
        return head;
    }
    void write(FieldWriter& out) const {
        out.bytes(id, 4);
        out.u32(length);
    }
};

// What follows the 16 bytes of an extensible format chunk (WAVE_FORMAT_EXTENSIBLE). Only read:
// what this program writes is always plain PCM.
struct FormatExtension {
    static constexpr std::size_t Size = 24;
    // KSDATAFORMAT_SUBTYPE_PCM: {00000001-0000-0010-8000-00AA00389B71}, as stored.
    static constexpr std::uint8_t PcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                      0x10, 0x00, 0x80, 0x00, 0x00, 0xAA,
                                                      0x00, 0x38, 0x9B, 0x71};

    std::uint16_t extraSize = 0; // cbSize: 22 for this extension
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    std::uint8_t subFormat[16] = {};

    bool isPcm() const {
        return extraSize >= Size - 2 && std::memcmp(subFormat, PcmSubFormat, 16) == 0;
    }
    static FormatExtension read(BoundedReader& in) {
        FormatExtension extension;
        extension.extraSize = in.u16();
        extension.validBitsPerSample = in.u16();
        extension.channelMask = in.u32();
        in.bytes(extension.subFormat, 16);
        return extension;
    }
};

// Where the chunks that matter lie in a wave file, and what its format chunk says.
struct WaveChunks {
    TWaveFormat format;
    bool pcmSamples = false;
    std::int64_t formatOffset = 0;
    std::int64_t formatSize = 0;
    std::int64_t dataOffset = 0;
    std::int64_t dataSize = 0;
};

// Walks the chunk heads from the RIFF header to the end of the data, reading the format chunk and
// stepping over every other body. The RIFF size is not trusted: recorders that stopped early leave
// it wrong, so the chunks are walked to the end of the bytes there are.
WaveChunks findChunks(BoundedReader& in) {
    if (std::uint64_t(in.remaining()) > TWave::MaxFileSize) invalid("larger than 4 GiB");
    if (!in.has(RiffHeader::Size) || !RiffHeader::read(in).valid()) invalid("no RIFF WAVE header");

    WaveChunks chunks;
    bool haveFormat = false, haveData = false;
    while (in.has(ChunkHead::Size)) {
        const ChunkHead head = ChunkHead::read(in);
        const std::int64_t length = head.length;
        const std::int64_t available = in.remaining();
        std::int64_t bodyRead = 0;
        if (!haveFormat && head.is("fmt ")) {
            if (length < std::int64_t(TWaveFormat::Size) || length > available)
                invalid("damaged format chunk");
            chunks.formatOffset = in.position();
            chunks.formatSize = length;
            chunks.format = TWaveFormat::read(in);
            bodyRead = TWaveFormat::Size;
            chunks.pcmSamples = chunks.format.formatTag == TWaveFormat::Pcm;
            if (chunks.format.formatTag == TWaveFormat::Extensible &&
                length >= std::int64_t(TWaveFormat::Size + FormatExtension::Size)) {
                chunks.pcmSamples = FormatExtension::read(in).isPcm();
                bodyRead += FormatExtension::Size;
            }
            haveFormat = true;
        } else if (!haveData && head.is("data")) {
            chunks.dataOffset = in.position();
            chunks.dataSize = std::min(length, available);
            haveData = true;
        }
        if (length >= available) break;
        in.skip(length + (length & 1) - bodyRead);
    }
    if (!haveFormat) invalid("no format chunk");
    if (!haveData) invalid("no data chunk");
    return chunks;
}

} // namespace

TWaveHeader TWave::ReadHeader(Stream& stream) {
    BoundedReader reader(stream, DamagedChunk);
    const WaveChunks chunks = findChunks(reader);
    return {chunks.format, std::uint64_t(chunks.dataSize)};
}

void TWave::LoadFromFile(const std::string& path) {
    FileStream file(path, FileStream::Mode::OpenRead);
    LoadFromStream(file);
}

void TWave::LoadFromStream(Stream& stream) {
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t BlockSize = 64 * 1024;
    for (;;) {
        const std::size_t at = bytes.size();
        if (at > MaxFileSize) invalid("larger than 4 GiB");
        bytes.resize(at + BlockSize);
        const std::size_t got = stream.readSome(bytes.data() + at, BlockSize);
        bytes.resize(at + got);
        if (got < BlockSize) break;
    }
    LoadFromBytes(std::move(bytes));
}

void TWave::LoadFromBytes(std::vector<std::uint8_t> bytes) {
    if (bytes.size() > MaxFileSize) invalid("larger than 4 GiB");
    ConstMemoryStream stream(bytes.data(), bytes.size());
    BoundedReader reader(stream, DamagedChunk);
    const WaveChunks chunks = findChunks(reader);

    m_format = chunks.format;
    m_pcmSamples = chunks.pcmSamples;
    m_bytes = std::move(bytes);
    m_formatOffset = std::size_t(chunks.formatOffset);
    m_formatSize = std::size_t(chunks.formatSize);
    m_dataOffset = std::size_t(chunks.dataOffset);
    m_dataSize = std::size_t(chunks.dataSize);
}

void TWave::SaveToFile(const std::string& path) const {
    FileStream file(path, FileStream::Mode::Create);
    SaveToStream(file);
}

void TWave::SaveToStream(Stream& stream) const {
    stream.writeBuffer(m_bytes.data(), m_bytes.size());
}

TWave TWave::FromPcm(const TWaveFormat& format, const std::uint8_t* data, std::size_t size) {
    if (size > MaxFileSize - 64) invalid("larger than 4 GiB");
    const std::size_t padding = size & 1;
    const std::size_t fileSize =
        RiffHeader::Size + 2 * ChunkHead::Size + TWaveFormat::Size + size + padding;
    MemoryStream out;
    out.bytes().reserve(fileSize);
    FieldWriter writer(out);
    RiffHeader riff;
    riff.size = std::uint32_t(fileSize - 8);
    riff.write(writer);
    ChunkHead formatHead{{'f', 'm', 't', ' '}, std::uint32_t(TWaveFormat::Size)};
    formatHead.write(writer);
    format.write(writer);
    ChunkHead dataHead{{'d', 'a', 't', 'a'}, std::uint32_t(size)};
    dataHead.write(writer);
    writer.bytes(data, size);
    if (padding) writer.u8(0);
    writer.flush();
    TWave wave;
    wave.LoadFromBytes(std::move(out.bytes()));
    return wave;
}

bool TWave::ConvertTo(int standardNumber) {
    if (standardNumber < 1 || standardNumber > StandardFormatCount || m_bytes.empty()) return false;
    const TWaveFormat target = StandardWaveFormat(standardNumber);
    // The 16 bytes of a format chunk are its fields, so equal fields are equal bytes.
    if (m_formatSize == TWaveFormat::Size && m_format == target) return true;
    // The converter knows PCM by its format tag; extensible PCM holds the same samples.
    TWaveFormat source = m_format;
    if (m_pcmSamples) source.formatTag = TWaveFormat::Pcm;
    try {
        const auto converted = convertPcm(Data(), DataSize(), source, target);
        *this = FromPcm(target, converted.data(), converted.size());
        return true;
    } catch (const Error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace tvx
