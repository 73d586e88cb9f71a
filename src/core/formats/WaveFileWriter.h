#pragma once

#include "core/formats/WaveFormat.h"
#include "core/io/FileStream.h"

#include <cstdint>
#include <string>

namespace tvx {

// Writes a RIFF wave file of PCM samples as they arrive, for a recording: the file is created
// new (an existing file is never replaced), its 44-byte header goes first, and the header's
// lengths are brought up to date on request and at the end. A file whose program died after an
// update is a readable wave of everything written up to that update.
//
// The header's lengths only ever count whole sample frames already in the file. A failed write
// (a full disk) is sticky: later writes throw the same Error, and finish() cuts the file back to
// the whole frames that reached it.
class WaveFileWriter {
public:
    static constexpr std::size_t HeaderSize = 44; // RIFF header, "fmt " chunk of 16, data head
    // RIFF sizes are 32-bit and count the header after the first 8 bytes and a pad byte.
    static constexpr std::uint64_t MaxDataSize = 0xFFFFFFFFull - (HeaderSize - 8) - 1;

    // Creates the file (never replacing one) and writes the header of an empty sound. The format
    // must be PCM with a block alignment of at least one byte. Throws Error "Cannot create file
    // "PATH". REASON" or the write error. maxDataSize below MaxDataSize is for tests.
    WaveFileWriter(const std::string& path, const TWaveFormat& format,
                   std::uint64_t maxDataSize = MaxDataSize);
    // Finishes the file if that has not been done, swallowing any error.
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Appends samples. Throws StreamWriteError when the system refuses them, and Error "The
    // sound file has reached the largest size of a wave file." once the data would pass the
    // limit (the whole frames that fit are written first).
    void write(const std::uint8_t* data, std::size_t size);
    // Appends size bytes of silence (128 for 8-bit samples, 0 for wider ones).
    void writeSilence(std::size_t size);
    // Rewrites the header with the lengths of the whole frames written so far, in one write.
    void updateHeader();
    // Cuts a partly written last frame, adds the pad byte of an odd length, writes the exact
    // header and closes the file. Nothing happens once it is finished.
    void finish();
    // Closes and removes the file (only for a recording that never got going).
    void discard();

    const std::string& path() const { return m_path; }
    const TWaveFormat& format() const { return m_format; }
    bool finished() const { return m_finished; }
    // Bytes of whole frames written.
    std::uint64_t dataSize() const { return m_written - m_written % m_format.blockAlign; }
    std::int64_t frames() const { return std::int64_t(m_written / m_format.blockAlign); }

private:
    void append(const std::uint8_t* data, std::size_t size);
    void writeHeader(std::uint64_t dataSize, std::size_t padding);

    std::string m_path;
    TWaveFormat m_format;
    std::uint64_t m_maxDataSize;
    FileStream m_file;
    std::uint64_t m_written = 0; // bytes of data that reached the file, whole frames or not
    std::string m_failure;       // the first write error, repeated by later writes
    bool m_finished = false;
};

} // namespace tvx
