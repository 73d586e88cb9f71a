#pragma once

#include <cstddef>
#include <cstdint>

namespace tvx {

enum class SeekOrigin { Begin, Current, End };

// A byte stream in the manner of the system's stream classes: reads may return fewer bytes than
// asked for at the end; readBuffer/writeBuffer insist on the whole count.
class Stream {
public:
    virtual ~Stream() = default;

    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual std::size_t write(const void* buffer, std::size_t count) = 0;
    // Returns the new position. Throws Error where the stream cannot seek.
    virtual std::int64_t seek(std::int64_t offset, SeekOrigin origin) = 0;

    std::int64_t position() { return seek(0, SeekOrigin::Current); }
    void setPosition(std::int64_t position) { seek(position, SeekOrigin::Begin); }
    virtual std::int64_t size();

    // Reads as many bytes as the stream has up to count, looping over short reads.
    std::size_t readSome(void* buffer, std::size_t count);
    // Throws StreamReadError unless all count bytes were read.
    void readBuffer(void* buffer, std::size_t count);
    // Throws StreamWriteError unless all count bytes were written.
    void writeBuffer(const void* buffer, std::size_t count);
    // Copies count bytes from source (all of it from its current position when count is 0),
    // in 64 KB blocks; returns the bytes copied.
    std::int64_t copyFrom(Stream& source, std::int64_t count);
};

// The target of a seek on a stream that clamps positions into 0 .. size instead of failing: the
// part and appended-data streams. position must lie in 0 .. size.
std::int64_t clampedSeek(std::int64_t position, std::int64_t size, std::int64_t offset,
                         SeekOrigin origin);

// A read through a window [start, start + size) of source at position (0 .. size) within it: cut
// to the window's end, 0 at or past it; moves position on by the bytes read.
std::size_t readWindow(Stream& source, std::int64_t start, std::int64_t size,
                       std::int64_t& position, void* buffer, std::size_t count);

} // namespace tvx
