#include "core/formats/TExeStream.h"

#include "core/Error.h"
#include "core/io/LittleEndian.h"

#include <cstring>

namespace tvx {

namespace {

constexpr std::int64_t MaxLength = UINT32_MAX;

FileStream::Mode modeFor(TExeStream::Access access) {
    return access == TExeStream::Access::ReadOnly ? FileStream::Mode::OpenRead
                                                  : FileStream::Mode::OpenReadWrite;
}

} // namespace

TExeStream::TExeStream(const std::string& fileName, Access access)
    : m_file(fileName, modeFor(access)), m_readOnly(access == Access::ReadOnly) {
    const std::int64_t fileSize = m_file.seek(0, SeekOrigin::End);
    bool found = false;
    if (fileSize >= std::int64_t(TrailerSize)) {
        std::uint8_t trailer[TrailerSize];
        m_file.seek(fileSize - std::int64_t(TrailerSize), SeekOrigin::Begin);
        m_file.readBuffer(trailer, TrailerSize);
        const std::int64_t length = le::u32(trailer);
        // A length reaching before the start of the file is no trailer of ours.
        if (std::memcmp(trailer + 4, Magic, 4) == 0 &&
            length <= fileSize - std::int64_t(TrailerSize)) {
            m_base = fileSize - std::int64_t(TrailerSize) - length;
            m_length = length;
            found = true;
        }
    }
    if (!found) {
        if (m_readOnly)
            throw Error(fileName + " does not contains any data written by Xolt ExeStream.");
        m_base = fileSize;
        m_length = 0;
        writeTrailer();
    }
}

void TExeStream::writeTrailer() {
    std::uint8_t trailer[TrailerSize];
    le::put32(trailer, std::uint32_t(m_length));
    std::memcpy(trailer + 4, Magic, 4);
    m_file.seek(m_base + m_length, SeekOrigin::Begin);
    m_file.writeBuffer(trailer, TrailerSize);
}

std::size_t TExeStream::read(void* buffer, std::size_t count) {
    return readWindow(m_file, m_base, m_length, m_position, buffer, count);
}

std::size_t TExeStream::write(const void* buffer, std::size_t count) {
    if (m_readOnly) throw Error("Can not write data to readonly stream.");
    if (count == 0) return 0;
    if (count > std::uint64_t(MaxLength - m_position)) throw StreamWriteError();
    m_file.seek(m_base + m_position, SeekOrigin::Begin);
    m_file.writeBuffer(buffer, count);
    m_position += std::int64_t(count);
    if (m_position > m_length) {
        m_length = m_position;
        writeTrailer();
    }
    return count;
}

std::int64_t TExeStream::seek(std::int64_t offset, SeekOrigin origin) {
    m_position = clampedSeek(m_position, m_length, offset, origin);
    return m_position;
}

void TExeStream::truncate(std::int64_t length) {
    if (m_readOnly) throw Error("Can not write data to readonly stream.");
    if (length < 0 || length >= m_length) return;
    m_length = length;
    writeTrailer();
    m_file.truncate(m_base + m_length + std::int64_t(TrailerSize));
    if (m_position > m_length) m_position = m_length;
}

} // namespace tvx
