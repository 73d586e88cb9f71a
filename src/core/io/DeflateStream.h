#pragma once

#include "core/io/Stream.h"

#include <memory>
#include <vector>

struct z_stream_s;

namespace tvx {

// Writes one zlib stream (RFC 1950) into a destination stream. Small writes gather in a 64 KB
// input block so that run heads and marker bytes cost no zlib call each; compressed output leaves
// in 64 KB blocks. finish() writes the rest and the Adler-32 checksum; the destructor calls it
// when the caller did not, and swallows a failure there (a destructor cannot report it).
// zlib's match-search parameters (deflateTune); a zero maxChain keeps the level's own.
struct DeflateTuning {
    int goodLength = 0, maxLazy = 0, niceLength = 0, maxChain = 0;
};

class DeflateStream : public Stream {
public:
    DeflateStream(Stream& destination, int level, DeflateTuning tuning = DeflateTuning());
    ~DeflateStream() override;
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    // Only reports the position (bytes taken in so far).
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override;

    // Ends the compressed data written so far at a byte boundary (zlib's sync flush) and hands
    // it to the destination: a reader of the destination can then inflate all of it, even if
    // nothing more is ever written. Costs a few bytes; the stream goes on after it.
    void flush();
    void finish();

private:
    void compress(const unsigned char* data, std::size_t size, int flush);
    void flushInput();

    Stream& m_destination;
    std::unique_ptr<z_stream_s> m_zs;
    std::vector<unsigned char> m_input;
    std::size_t m_inputUsed = 0;
    std::vector<unsigned char> m_output;
    std::int64_t m_total = 0;
    bool m_finished = false;
};

} // namespace tvx
