#pragma once

#include "core/io/FileStream.h"

#include <cstdint>
#include <string>

namespace tvx {

// The data area appended to a file (a program, usually), seen as a stream of its own. Such a
// file ends with an 8-byte trailer {length N: u32, "Xolt"}; the data area is the N bytes before
// it, and everything before that is the file as built, so appending leaves a program runnable.
//
// Positions are relative to the data start and always lie in 0 .. N; reads stop at the data end
// and seeks are clamped into the data. A writable stream over a file without a trailer starts an
// empty data area by appending one; a write past the data end moves the trailer behind it.
class TExeStream : public Stream {
public:
    enum class Access { ReadOnly, ReadWrite };

    static constexpr char Magic[4] = {'X', 'o', 'l', 't'};
    static constexpr std::size_t TrailerSize = 8;

    // Throws the file's open error, or Error "NAME does not contains any data written by Xolt
    // ExeStream." when a read-only stream finds no trailer (or one whose length does not fit
    // in the file).
    TExeStream(const std::string& fileName, Access access);

    std::size_t read(void* buffer, std::size_t count) override;
    // Throws Error "Can not write data to readonly stream." on a read-only stream, and
    // "Stream write error" when the data area would pass 4 GiB or the file refuses bytes.
    std::size_t write(const void* buffer, std::size_t count) override;
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t size() override { return m_length; }

    // Cuts the data area to length bytes (no more than it has), so that a shorter record can
    // replace a longer one; the file shrinks with it.
    void truncate(std::int64_t length);

    // Where the data starts in the file.
    std::int64_t base() const { return m_base; }

private:
    void writeTrailer();

    FileStream m_file;
    std::int64_t m_base = 0;
    std::int64_t m_length = 0;
    std::int64_t m_position = 0;
    bool m_readOnly;
};

} // namespace tvx
