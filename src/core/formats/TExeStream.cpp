/*
 * Gives a file's appended data area its own stream: the constructor finds the trailer at the
 * file's end, or appends an empty one when writable, and so sets where the data starts and how
 * long it is. Reads and seeks use the shared window helpers over the file at m_base. Each write
 * seeks the file itself, and a write that lengthens the data rewrites the trailer behind it, so
 * the file always ends with a trailer matching m_length.
 */
#include "core/formats/TExeStream.h"

#include "core/Error.h"
#include "core/io/BoundedReader.h"
#include "core/io/FieldWriter.h"

#include <cstring>

namespace tvx {

namespace {

// The trailer stores the length as u32, so the data area can hold no more bytes than this.
constexpr std::int64_t MaxLength = UINT32_MAX;

// The 8 bytes at the very end of a file that carries appended data.
struct ExeTrailer {
    std::uint32_t length = 0;
    char magic[4] = {TExeStream::Magic[0], TExeStream::Magic[1], TExeStream::Magic[2],
                     TExeStream::Magic[3]};

    bool hasMagic() const { return std::memcmp(magic, TExeStream::Magic, 4) == 0; }
    static ExeTrailer read(BoundedReader& in) {
        ExeTrailer trailer;
        trailer.length = in.u32();
        in.bytes(trailer.magic, 4);
        return trailer;
    }
    void write(FieldWriter& out) const {
        out.u32(length);
        out.bytes(magic, 4);
    }
};

FileStream::Mode modeFor(TExeStream::Access access) {
    return access == TExeStream::Access::ReadOnly ? FileStream::Mode::OpenRead
                                                  : FileStream::Mode::OpenReadWrite;
}

} // namespace

TExeStream::TExeStream(const std::string& fileName, Access access)
    : m_file(fileName, modeFor(access)), m_readOnly(access == Access::ReadOnly) {
    // Seeking to the end yields the file size.
    const std::int64_t fileSize = m_file.seek(0, SeekOrigin::End);
    bool found = false;
    if (fileSize >= std::int64_t(TrailerSize)) {
        m_file.seek(fileSize - std::int64_t(TrailerSize), SeekOrigin::Begin);
        BoundedReader reader(m_file, "Stream read error");
        const ExeTrailer trailer = ExeTrailer::read(reader);
        const std::int64_t length = trailer.length;
        // A length reaching before the start of the file is no trailer of ours.
        if (trailer.hasMagic() && length <= fileSize - std::int64_t(TrailerSize)) {
            m_base = fileSize - std::int64_t(TrailerSize) - length;
            m_length = length;
            found = true;
        }
    }
    if (!found) {
        if (m_readOnly)
            throw Error(fileName + " does not contains any data written by Xolt ExeStream.");
        // The data area starts empty at the old end of the file, so the file's own bytes stay
        // untouched.
        m_base = fileSize;
        m_length = 0;
        writeTrailer();
    }
}

void TExeStream::writeTrailer() {
    ExeTrailer trailer;
    trailer.length = std::uint32_t(m_length);
    m_file.seek(m_base + m_length, SeekOrigin::Begin);
    FieldWriter out(m_file);
    trailer.write(out);
    out.flush();
}

std::size_t TExeStream::read(void* buffer, std::size_t count) {
    return readWindow(m_file, m_base, m_length, m_position, buffer, count);
}

std::size_t TExeStream::write(const void* buffer, std::size_t count) {
    if (m_readOnly) throw Error("Can not write data to readonly stream.");
    if (count == 0) return 0;
    if (count > std::uint64_t(MaxLength - m_position)) throw StreamWriteError();
    // Reads and trailer writes move the file position, so every write seeks first.
    m_file.seek(m_base + m_position, SeekOrigin::Begin);
    m_file.writeBuffer(buffer, count);
    m_position += std::int64_t(count);
    // A write inside the data area leaves the trailer in place.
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
    // The trailer goes to the new end first; cutting the file then drops the old data and trailer
    // after it.
    m_file.truncate(m_base + m_length + std::int64_t(TrailerSize));
    if (m_position > m_length) m_position = m_length;
}

} // namespace tvx
