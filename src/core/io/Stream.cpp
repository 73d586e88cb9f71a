/*
 * Gives the abstract byte stream its derived operations, each built only on the three virtual
 * calls read, write and seek. size and position go through seek; readSome loops over read until
 * the count or a zero read; readBuffer, writeBuffer and copyFrom turn short transfers into
 * StreamReadError or StreamWriteError. clampedSeek and readWindow serve streams that show a
 * sub-range of another stream: they keep their own position in 0 .. size and seek the source
 * before every read.
 */
#include "core/io/Stream.h"

#include "core/Error.h"

#include <vector>

namespace tvx {

// Learns the size by seeking to the end, then seeks back to the saved position, so the caller's
// position is unchanged afterwards.
std::int64_t Stream::size() {
    const std::int64_t here = position();
    const std::int64_t end = seek(0, SeekOrigin::End);
    seek(here, SeekOrigin::Begin);
    return end;
}

std::size_t Stream::readSome(void* buffer, std::size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = read(out + done, count - done);
        // A zero read is the end of the stream; without this break the loop would spin on it
        // forever.
        if (n == 0) break;
        done += n;
    }
    return done;
}

void Stream::readBuffer(void* buffer, std::size_t count) {
    if (readSome(buffer, count) != count) throw StreamReadError();
}

void Stream::writeBuffer(const void* buffer, std::size_t count) {
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = write(in + done, count - done);
        // A write that takes no bytes would otherwise loop forever, so it counts as failure.
        if (n == 0) throw StreamWriteError();
        done += n;
    }
}

std::int64_t Stream::copyFrom(Stream& source, std::int64_t count) {
    constexpr std::size_t BlockSize = 64 * 1024;
    std::vector<unsigned char> block(BlockSize);
    // A count of 0 means up to the source's end. A negative count copies nothing, since the loop
    // condition is false at once.
    const bool all = count == 0;
    std::int64_t copied = 0;
    while (all || copied < count) {
        std::size_t want = BlockSize;
        // Only the last block is cut: count 100000 reads 65536, then 34464.
        if (!all && std::int64_t(want) > count - copied) want = std::size_t(count - copied);
        const std::size_t got = source.readSome(block.data(), want);
        if (got == 0) {
            // With a fixed count, an early end of the source is an error; the blocks already
            // written stay written.
            if (all) break;
            throw StreamReadError();
        }
        writeBuffer(block.data(), got);
        copied += std::int64_t(got);
    }
    return copied;
}

// Example: position 5, size 10, offset -20 from Current gives base 5, and -20 < -5 clamps to 0;
// offset 3 from End clamps to 10.
std::int64_t clampedSeek(std::int64_t position, std::int64_t size, std::int64_t offset,
                         SeekOrigin origin) {
    const std::int64_t base = origin == SeekOrigin::Begin     ? 0
                              : origin == SeekOrigin::Current ? position
                                                              : size;
    // base lies in 0 .. size, so comparing the offset with the distances to both ends cannot
    // overflow where base + offset could.
    if (offset < -base) return 0;
    if (offset > size - base) return size;
    return base + offset;
}

std::size_t readWindow(Stream& source, std::int64_t start, std::int64_t size,
                       std::int64_t& position, void* buffer, std::size_t count) {
    const std::int64_t left = size - position;
    if (left <= 0 || count == 0) return 0;
    // The smaller of count and the bytes left, compared as unsigned 64-bit values so a large count
    // is not narrowed: size 100, position 90, count 4096 gives 10.
    const std::size_t want = std::uint64_t(left) < count ? std::size_t(left) : count;
    // The source is positioned on every read, so the result does not depend on where the source's
    // own position was left.
    source.seek(start + position, SeekOrigin::Begin);
    const std::size_t got = source.read(buffer, want);
    // Moves on by what read actually returned, which may be less than want.
    position += std::int64_t(got);
    return got;
}

} // namespace tvx
