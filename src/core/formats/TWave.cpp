#include "core/formats/TWave.h"

#include "core/Error.h"
#include "core/io/FileStream.h"
#include "core/io/LittleEndian.h"
#include "core/formats/PcmConverter.h"

#include <cstring>
#include <new>

namespace tvx {

namespace {

constexpr std::size_t RiffHeaderSize = 12; // "RIFF", size, "WAVE"
constexpr std::size_t ChunkHeaderSize = 8; // id, size

[[noreturn]] void invalid(const std::string& what) {
    throw Error("Invalid wave file: " + what);
}

void put(std::vector<std::uint8_t>& out, const char* id, std::uint32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 8);
    std::memcpy(out.data() + at, id, 4);
    le::put32(out.data() + at + 4, value);
}

} // namespace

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
    const std::size_t size = bytes.size();
    if (size > MaxFileSize) invalid("larger than 4 GiB");
    if (size < RiffHeaderSize || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        invalid("no RIFF WAVE header");

    std::size_t formatOffset = 0, formatSize = 0, dataOffset = 0, dataSize = 0;
    bool haveFormat = false, haveData = false;
    // The RIFF size is not trusted either: recorders that stopped early leave it wrong, so the
    // chunks are walked to the end of the bytes there are.
    for (std::size_t at = RiffHeaderSize; size - at >= ChunkHeaderSize;) {
        const std::uint8_t* head = bytes.data() + at;
        const std::size_t length = le::u32(head + 4);
        const std::size_t body = at + ChunkHeaderSize;
        const std::size_t available = size - body;
        if (!haveFormat && std::memcmp(head, "fmt ", 4) == 0) {
            if (length < TWaveFormat::Size || length > available) invalid("damaged format chunk");
            formatOffset = body;
            formatSize = length;
            haveFormat = true;
        } else if (!haveData && std::memcmp(head, "data", 4) == 0) {
            dataOffset = body;
            dataSize = std::min(length, available);
            haveData = true;
        }
        // A chunk's body is padded to an even length.
        if (length >= available) break;
        at = body + length + (length & 1);
    }
    if (!haveFormat) invalid("no format chunk");
    if (!haveData) invalid("no data chunk");

    m_format = TWaveFormat::read(bytes.data() + formatOffset);
    m_bytes = std::move(bytes);
    m_formatOffset = formatOffset;
    m_formatSize = formatSize;
    m_dataOffset = dataOffset;
    m_dataSize = dataSize;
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
    std::vector<std::uint8_t> bytes;
    bytes.reserve(RiffHeaderSize + 2 * ChunkHeaderSize + TWaveFormat::Size + size + padding);
    put(bytes, "RIFF", std::uint32_t(4 + 2 * ChunkHeaderSize + TWaveFormat::Size + size + padding));
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E'});
    put(bytes, "fmt ", TWaveFormat::Size);
    bytes.resize(bytes.size() + TWaveFormat::Size);
    format.write(bytes.data() + bytes.size() - TWaveFormat::Size);
    put(bytes, "data", std::uint32_t(size));
    bytes.insert(bytes.end(), data, data + size);
    if (padding) bytes.push_back(0);
    TWave wave;
    wave.LoadFromBytes(std::move(bytes));
    return wave;
}

bool TWave::ConvertTo(int standardNumber) {
    if (standardNumber < 1 || standardNumber > StandardFormatCount || m_bytes.empty()) return false;
    const TWaveFormat target = StandardWaveFormat(standardNumber);
    std::uint8_t targetBytes[TWaveFormat::Size];
    target.write(targetBytes);
    if (m_formatSize == TWaveFormat::Size &&
        std::memcmp(m_bytes.data() + m_formatOffset, targetBytes, TWaveFormat::Size) == 0)
        return true;
    try {
        const auto converted = convertPcm(Data(), DataSize(), m_format, target);
        *this = FromPcm(target, converted.data(), converted.size());
        return true;
    } catch (const Error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace tvx
