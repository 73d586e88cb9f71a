#include "core/formats/TBOA.h"

#include "core/io/DeflateStream.h"
#include "core/Error.h"
#include "core/io/InflateStream.h"
#include "core/io/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace tvx {

namespace {

constexpr std::uint8_t FrameMarker = 0x01;
constexpr std::uint8_t RunFlag = 0x00;
constexpr std::size_t HeaderSize = 14;
constexpr std::size_t RunHeadSize = 9;

int zlibLevel(TBOA::TCompressionLevel level) {
    switch (level) {
    case TBOA::TCompressionLevel::None: return Z_NO_COMPRESSION;
    case TBOA::TCompressionLevel::Fastest: return Z_BEST_SPEED;
    case TBOA::TCompressionLevel::Default: return Z_DEFAULT_COMPRESSION;
    case TBOA::TCompressionLevel::Best: return Z_BEST_COMPRESSION;
    }
    return Z_BEST_COMPRESSION;
}

// First pixel at or after `from` whose 3 bytes differ, comparing 8 bytes at a time; width when
// the rest of the row is equal.
int firstChangedPixel(const std::uint8_t* a, const std::uint8_t* b, int from, int width) {
    std::size_t i = std::size_t(from) * 3;
    const std::size_t end = std::size_t(width) * 3;
    while (i + 8 <= end) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return int((i + std::size_t(__builtin_ctzll(x ^ y) / 8)) / 3);
        i += 8;
    }
    for (; i < end; ++i)
        if (a[i] != b[i])
            return int(i / 3);
    return width;
}

// First pixel at or after `from` whose 3 bytes are all equal; width when every pixel differs.
int firstUnchangedPixel(const std::uint8_t* a, const std::uint8_t* b, int from, int width) {
    const std::uint8_t* pa = a + std::size_t(from) * 3;
    const std::uint8_t* pb = b + std::size_t(from) * 3;
    for (int x = from; x < width; ++x, pa += 3, pb += 3)
        if (pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2])
            return x;
    return width;
}

} // namespace

TBOA::TBOA() = default;

TBOA::~TBOA() {
    try {
        if (m_mode == TBOAMode::Writing)
            CloseWrite();
        if (m_mode == TBOAMode::Reading)
            CloseRead();
    } catch (...) {
        // A destructor cannot report a full disk; the caller that cares calls CloseWrite itself.
    }
}

void TBOA::SetZlibLevel(int level) {
    if (level < 0 || level > 9)
        throw Error("Compression level must be 0 to 9");
    m_zlibLevel = level;
}

void TBOA::OpenRead() {
    if (!m_stream)
        throw Error("No stream");
    if (m_mode != TBOAMode::Closed)
        throw Error("BOA data is already open");

    auto decompressor = std::make_unique<InflateStream>(*m_stream);
    std::uint8_t header[HeaderSize];
    decompressor->readBuffer(header, 3);
    if (std::memcmp(header, "BOA", 3) != 0)
        throw Error("Data is not BOA");
    decompressor->readBuffer(header + 3, HeaderSize - 3);
    if (header[3] > 1)
        throw Error("Data created with newer version of BOA.");

    const std::uint16_t width = le::u16(header + 4);
    const std::uint16_t height = le::u16(header + 6);
    if (std::uint64_t(width) * height > m_maxPixels)
        throw Error("Picture too large");

    // The whole title is consumed even past 1000 characters, so that the frames stay aligned.
    const std::uint16_t titleLength = le::u16(header + 12);
    std::string title(titleLength, '\0');
    decompressor->readBuffer(title.data(), titleLength);
    title.resize(std::min({title.find('\0'), title.size(), std::size_t(MaxTitleLength)}));

    // The marker of frame 0; its value is not looked at.
    std::uint8_t marker;
    const bool hasFrames = decompressor->read(&marker, 1) == 1;

    m_width = width;
    m_height = height;
    m_interval = std::int32_t(le::u32(header + 8));
    m_title = std::move(title);
    m_version = header[3];
    m_bitmap.resize(width, height, 0xFF);
    m_decompressor = std::move(decompressor);
    m_frameIndex = -1;
    m_ended = !hasFrames;
    m_mode = TBOAMode::Reading;
}

bool TBOA::readByte(std::uint8_t& byte) { return m_decompressor->read(&byte, 1) == 1; }

std::int32_t TBOA::ReadFrame() { return decodeFrame(nullptr); }

std::int32_t TBOA::ReadFrameTo(tvx::Bitmap& target) {
    if (target.width() != m_width || target.height() != m_height)
        throw Error("Picture size differs from the animation size");
    return decodeFrame(&target);
}

std::int32_t TBOA::decodeFrame(tvx::Bitmap* also) {
    if (!m_stream || m_mode != TBOAMode::Reading || m_ended)
        return -1;
    try {
        std::uint8_t byte;
        if (!readByte(byte)) {
            m_ended = true;
            return -1;
        }
        const std::uint64_t pixels = std::uint64_t(m_width) * m_height;
        while (byte == RunFlag) {
            std::uint8_t head[RunHeadSize - 1];
            if (m_decompressor->readSome(head, sizeof head) != sizeof head) {
                m_ended = true; // the data ends inside a run head: deliver what was read
                break;
            }
            const std::uint16_t x = le::u16(head);
            const std::uint16_t y = le::u16(head + 2);
            const std::uint32_t count = le::u32(head + 4);
            const std::uint64_t start = std::uint64_t(y) * m_width + x;
            if (x >= m_width || y >= m_height || count > pixels - start) {
                m_ended = true;
                throw Error("BOA data is damaged");
            }
            // Bitmap rows have no padding, so the run is one contiguous span of bytes.
            const std::size_t offset = std::size_t(start) * 3;
            const std::size_t size = std::size_t(count) * 3;
            const std::size_t got = m_decompressor->readSome(m_bitmap.data() + offset, size);
            if (also)
                std::memcpy(also->data() + offset, m_bitmap.data() + offset, got);
            if (got != size) {
                m_ended = true; // the data ends inside the pixels
                break;
            }
            if (!readByte(byte))
                byte = FrameMarker; // the end of the data ends the last frame
        }
        return ++m_frameIndex;
    } catch (...) {
        m_ended = true;
        throw;
    }
}

std::int32_t TBOA::CountFrames() {
    if (!m_stream || m_mode != TBOAMode::Reading)
        return 0;
    std::int32_t count = 0;
    bool firstRun = true;
    try {
        std::uint8_t byte;
        while (readByte(byte)) {
            if (byte != RunFlag) {
                ++count;
                continue;
            }
            if (firstRun) {
                ++count;
                firstRun = false;
            }
            std::uint8_t head[RunHeadSize - 1];
            m_decompressor->readBuffer(head, sizeof head);
            const std::uint64_t skip = std::uint64_t(le::u32(head + 4)) * 3;
            if (m_decompressor->skip(skip) != skip)
                throw StreamReadError();
        }
    } catch (...) {
        m_ended = true;
        throw;
    }
    m_ended = true;
    return count;
}

void TBOA::CloseRead() {
    m_decompressor.reset();
    m_mode = TBOAMode::Closed;
    m_version = 0;
}

void TBOA::OpenWrite() {
    if (!m_stream)
        throw Error("No stream");
    if (m_mode != TBOAMode::Closed)
        throw Error("BOA data is already open");

    std::string title = m_title.substr(0, m_title.find('\0'));
    if (title.size() > MaxTitleLength)
        title.resize(MaxTitleLength);

    const int level = m_zlibLevel >= 0 ? m_zlibLevel : zlibLevel(m_compressionLevel);
    // zlib's level 9 follows match chains up to 4096 long. On the run data of screen text (the
    // same few dark pixels over and over) that costs 10 to 20 times the time of a 128-long chain
    // for files within a few per cent of the same size, and the recorder must keep up with the
    // frame timer. The stream stays a level-9 stream (header 0x78 0xDA, lazy matching).
    DeflateTuning tuning;
    if (level == Z_BEST_COMPRESSION && m_screenTuning)
        tuning = {8, 16, 128, 128};
    auto compressor = std::make_unique<DeflateStream>(*m_stream, level, tuning);
    std::uint8_t header[HeaderSize];
    std::memcpy(header, "BOA", 3);
    header[3] = 1;
    le::put16(header + 4, m_width);
    le::put16(header + 6, m_height);
    le::put32(header + 8, std::uint32_t(m_interval));
    le::put16(header + 12, std::uint16_t(title.size()));
    compressor->writeBuffer(header, HeaderSize);
    compressor->writeBuffer(title.data(), title.size());

    m_bitmap.resize(m_width, m_height, 0xFF);
    m_compressor = std::move(compressor);
    m_frameIndex = -1;
    m_mode = TBOAMode::Writing;
}

void TBOA::WriteFrame(const tvx::Bitmap& picture) {
    if (m_mode != TBOAMode::Writing)
        throw Error("BOA data is not open for writing");
    if (picture.width() != m_width || picture.height() != m_height)
        throw Error("Picture size differs from the animation size");

    DeflateStream& out = *m_compressor;
    const std::uint8_t marker = FrameMarker;
    out.writeBuffer(&marker, 1);

    const int width = m_width;
    const std::size_t stride = picture.stride();
    std::uint8_t* reference = m_bitmap.data();
    const std::uint8_t* current = picture.data();

    // A run is [runStart, pixel) in raster order. Both pictures are unpadded, so it is also one
    // span of bytes: written straight from the picture and copied once into the reference.
    bool open = false;
    std::uint64_t runStart = 0;
    auto closeRun = [&](std::uint64_t end) {
        const std::uint64_t count = end - runStart;
        std::uint8_t head[RunHeadSize];
        head[0] = RunFlag;
        le::put16(head + 1, std::uint16_t(runStart % std::uint64_t(width)));
        le::put16(head + 3, std::uint16_t(runStart / std::uint64_t(width)));
        le::put32(head + 5, std::uint32_t(count));
        out.writeBuffer(head, RunHeadSize);
        const std::size_t offset = std::size_t(runStart) * 3;
        out.writeBuffer(current + offset, std::size_t(count) * 3);
        std::memcpy(reference + offset, current + offset, std::size_t(count) * 3);
        open = false;
    };

    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* row = current + std::size_t(y) * stride;
        const std::uint8_t* refRow = reference + std::size_t(y) * stride;
        const std::uint64_t rowStart = std::uint64_t(y) * std::uint64_t(width);
        // Most rows of a screen recording do not change: one memcmp settles them.
        if (std::memcmp(row, refRow, stride) == 0) {
            if (open)
                closeRun(rowStart);
            continue;
        }
        int x = 0;
        while (x < width) {
            if (open) {
                x = firstUnchangedPixel(row, refRow, x, width);
                if (x < width)
                    closeRun(rowStart + std::uint64_t(x));
            } else {
                x = firstChangedPixel(row, refRow, x, width);
                if (x < width) {
                    open = true;
                    runStart = rowStart + std::uint64_t(x);
                }
            }
        }
    }
    if (open)
        closeRun(std::uint64_t(width) * m_height);
    ++m_frameIndex;
}

void TBOA::FlushWrite() {
    if (m_mode != TBOAMode::Writing)
        throw Error("BOA data is not open for writing");
    m_compressor->flush();
}

void TBOA::CloseWrite() {
    // The object ends closed and the compressor is dropped even when its last write fails.
    std::unique_ptr<DeflateStream> compressor = std::move(m_compressor);
    m_mode = TBOAMode::Closed;
    m_version = 0;
    if (compressor)
        compressor->finish();
}

} // namespace tvx
