#include "core/formats/WaveFileWriter.h"

#include "core/Error.h"
#include "core/io/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace tvx {

namespace {

const char* const FullText = "The sound file has reached the largest size of a wave file.";

} // namespace

WaveFileWriter::WaveFileWriter(const std::string& path, const TWaveFormat& format,
                               std::uint64_t maxDataSize)
    : m_path(path), m_format(format), m_maxDataSize(std::min(maxDataSize, MaxDataSize)),
      m_file(path, FileStream::Mode::CreateExclusive) {
    try {
        if (format.formatTag != TWaveFormat::Pcm || format.blockAlign == 0)
            throw Error("Cannot write sound in this format (" + WaveFormatText(format) + ").");
        writeHeader(0, 0);
    } catch (...) {
        discard();
        throw;
    }
}

WaveFileWriter::~WaveFileWriter() {
    if (m_finished) return;
    try {
        finish();
    } catch (const Error&) {
        // Whatever reached the file stays there, described by the last header written.
    }
}

void WaveFileWriter::write(const std::uint8_t* data, std::size_t size) {
    if (!m_failure.empty()) throw Error(m_failure);
    // The limit counts whole frames only, so a full file never ends in a part of one.
    const std::uint64_t limit = m_maxDataSize - m_maxDataSize % m_format.blockAlign;
    if (size > limit - std::min(limit, m_written)) {
        append(data, std::size_t(limit - std::min(limit, m_written)));
        m_failure = FullText;
        throw Error(m_failure);
    }
    append(data, size);
}

void WaveFileWriter::writeSilence(std::size_t size) {
    std::uint8_t silence[4096];
    std::memset(silence, m_format.bitsPerSample == 8 ? 0x80 : 0, sizeof silence);
    while (size > 0) {
        const std::size_t part = std::min(size, sizeof silence);
        write(silence, part);
        size -= part;
    }
}

void WaveFileWriter::append(const std::uint8_t* data, std::size_t size) {
    try {
        // Counted write by write, so that a failure leaves m_written at what is in the file.
        while (size > 0) {
            const std::size_t n = m_file.write(data, size);
            if (n == 0) throw StreamWriteError(m_path, EIO);
            m_written += n;
            data += n;
            size -= n;
        }
    } catch (const Error& e) {
        m_failure = e.what();
        throw;
    }
}

void WaveFileWriter::updateHeader() {
    writeHeader(dataSize(), 0);
}

void WaveFileWriter::finish() {
    if (m_finished) return;
    m_finished = true;
    const std::uint64_t data = dataSize();
    if (data != m_written) {
        m_file.truncate(std::int64_t(HeaderSize + data));
        m_written = data;
    }
    // RIFF pads a chunk of odd length to an even one. Where even that byte cannot be written
    // (a full disk) the file ends at its data, which readers take as well.
    std::size_t padding = 0;
    if (data & 1) {
        const std::uint8_t zero = 0;
        try {
            m_file.seek(std::int64_t(HeaderSize + data), SeekOrigin::Begin);
            if (m_file.write(&zero, 1) == 1) padding = 1;
        } catch (const StreamWriteError&) {
            m_file.truncate(std::int64_t(HeaderSize + data));
        }
    }
    writeHeader(data, padding);
    m_file.close();
}

void WaveFileWriter::discard() {
    m_finished = true;
    try {
        m_file.close();
    } catch (const Error&) {
        // The file goes anyway.
    }
    ::unlink(m_path.c_str());
}

void WaveFileWriter::writeHeader(std::uint64_t dataSize, std::size_t padding) {
    std::uint8_t header[HeaderSize];
    std::memcpy(header, "RIFF", 4);
    le::put32(header + 4, std::uint32_t(HeaderSize - 8 + dataSize + padding));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    le::put32(header + 16, TWaveFormat::Size);
    m_format.write(header + 20);
    std::memcpy(header + 36, "data", 4);
    le::put32(header + 40, std::uint32_t(dataSize));
    // One write, so that a program killed meanwhile never leaves the two lengths disagreeing.
    m_file.seek(0, SeekOrigin::Begin);
    m_file.writeBuffer(header, sizeof header);
    m_file.seek(std::int64_t(HeaderSize + m_written), SeekOrigin::Begin);
}

} // namespace tvx
