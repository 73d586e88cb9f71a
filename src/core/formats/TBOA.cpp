#include "core/formats/TBOA.h"

#include "core/Error.h"
#include "core/image/RowCompare.h"
#include "core/io/BoundedReader.h"
#include "core/io/DeflateStream.h"
#include "core/io/FieldWriter.h"
#include "core/io/InflateStream.h"
#include "core/io/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace tvx {

namespace {

constexpr char Magic[3] = {'B', 'O', 'A'};
constexpr std::uint8_t WrittenVersion = 1; // readers also take 0
constexpr std::uint8_t FrameMarker = 0x01;
constexpr std::uint8_t RunFlag = 0x00;
// What the reader says when the data ends where a field must follow.
constexpr const char* DataEnded = "Stream read error";

// The 14 bytes in front of the title.
struct BoaHeader {
    std::uint8_t version = WrittenVersion;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t interval = 0;
    std::uint16_t titleLength = 0;

    // "Data is not BOA" is told as soon as the magic is read, however short the data.
    static BoaHeader read(BoundedReader& in) {
        char magic[sizeof Magic];
        in.bytes(magic, sizeof magic);
        if (std::memcmp(magic, Magic, sizeof Magic) != 0) throw Error("Data is not BOA");
        BoaHeader header;
        header.version = in.u8();
        header.width = in.u16();
        header.height = in.u16();
        header.interval = in.u32();
        header.titleLength = in.u16();
        return header;
    }
    void write(FieldWriter& out) const {
        out.bytes(Magic, sizeof Magic);
        out.u8(version);
        out.u16(width);
        out.u16(height);
        out.u32(interval);
        out.u16(titleLength);
    }
};

// A run after its flag byte: where its pixels start and how many follow.
struct BoaRunHead {
    static constexpr std::size_t Size = 8;

    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint32_t count = 0;

    // False when the data ends inside the head. A screen's frame can hold thousands of runs:
    // the 8 bytes come in one read.
    static bool read(BoundedReader& in, BoaRunHead& run) {
        std::uint8_t bytes[Size];
        if (in.readSome(bytes, Size) != Size) return false;
        run.x = le::u16(bytes);
        run.y = le::u16(bytes + 2);
        run.count = le::u32(bytes + 4);
        return true;
    }
    void write(FieldWriter& out) const {
        out.u16(x);
        out.u16(y);
        out.u32(count);
    }
};

// Hands count pixels of a run from raster index start to sink, read in pieces of 64 KB at most
// (whole pixels). False when the data ends first; the pixels read up to there are handed on.
bool passRun(BoundedReader& in, std::uint64_t start, std::uint64_t count,
             const TBOA::RunPixels& sink) {
    constexpr std::size_t PiecePixels = 64 * 1024 / 3;
    std::uint8_t piece[PiecePixels * 3];
    while (count != 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(count, PiecePixels));
        const std::size_t got = in.readSome(piece, want * 3) / 3;
        if (got != 0) sink(start, piece, got);
        if (got != want) return false;
        start += got;
        count -= got;
    }
    return true;
}

int zlibLevel(TBOA::TCompressionLevel level) {
    switch (level) {
    case TBOA::TCompressionLevel::None:
        return Z_NO_COMPRESSION;
    case TBOA::TCompressionLevel::Fastest:
        return Z_BEST_SPEED;
    case TBOA::TCompressionLevel::Default:
        return Z_DEFAULT_COMPRESSION;
    case TBOA::TCompressionLevel::Best:
        return Z_BEST_COMPRESSION;
    }
    return Z_BEST_COMPRESSION;
}

} // namespace

TBOA::TBOA() = default;

TBOA::~TBOA() {
    try {
        if (m_mode == TBOAMode::Writing) CloseWrite();
        if (m_mode == TBOAMode::Reading) CloseRead();
    } catch (...) {
        // A destructor cannot report a full disk; the caller that cares calls CloseWrite itself.
    }
}

void TBOA::SetZlibLevel(int level) {
    if (level < 0 || level > 9) throw Error("Compression level must be 0 to 9");
    m_zlibLevel = level;
}

void TBOA::OpenRead(TBOAPicture picture) {
    if (!m_stream) throw Error("No stream");
    if (m_mode != TBOAMode::Closed) throw Error("BOA data is already open");

    auto decompressor = std::make_unique<InflateStream>(*m_stream);
    auto reader =
        std::make_unique<BoundedReader>(*decompressor, DataEnded, BoundedReader::Bound::StreamEnd);
    const BoaHeader header = BoaHeader::read(*reader);
    if (header.version > WrittenVersion) throw Error("Data created with newer version of BOA.");
    if (!fitsPictureLimit(header.width, header.height, m_maxPixels))
        throw Error(PictureTooLargeText);

    // The whole title is consumed even past 1000 characters, so that the frames stay aligned.
    std::string title = reader->text(header.titleLength);
    title.resize(std::min({title.find('\0'), title.size(), std::size_t(MaxTitleLength)}));

    // The marker of frame 0; its value is not looked at.
    std::uint8_t marker;
    const bool hasFrames = reader->readSome(&marker, 1) == 1;

    m_width = header.width;
    m_height = header.height;
    m_interval = std::int32_t(header.interval);
    m_title = std::move(title);
    m_version = header.version;
    m_pictureKept = picture == TBOAPicture::Kept;
    if (m_pictureKept)
        m_bitmap.resize(m_width, m_height, 0xFF);
    else
        m_bitmap = tvx::Bitmap();
    m_decompressor = std::move(decompressor);
    m_reader = std::move(reader);
    m_frameIndex = -1;
    m_ended = !hasFrames;
    m_mode = TBOAMode::Reading;
}

std::int64_t TBOA::ReadFrame() {
    return m_pictureKept ? decodeFrame(nullptr, nullptr) : -1;
}

std::int64_t TBOA::ReadFrameTo(tvx::Bitmap& target) {
    if (target.width() != m_width || target.height() != m_height)
        throw Error("Picture size differs from the animation size");
    return m_pictureKept ? decodeFrame(&target, nullptr) : -1;
}

std::int64_t TBOA::ReadFrameRuns(const RunPixels& sink) {
    return decodeFrame(nullptr, &sink);
}

std::int64_t TBOA::decodeFrame(tvx::Bitmap* also, const RunPixels* sink) {
    if (!m_stream || m_mode != TBOAMode::Reading || m_ended) return -1;
    try {
        BoundedReader& in = *m_reader;
        std::uint8_t byte;
        if (in.readSome(&byte, 1) != 1) {
            m_ended = true;
            return -1;
        }
        const std::uint64_t pixels = std::uint64_t(m_width) * m_height;
        // Any byte but a run flag ends the frame: it is the next frame's marker.
        while (byte == RunFlag) {
            BoaRunHead run;
            if (!BoaRunHead::read(in, run)) {
                m_ended = true; // the data ends inside a run head: deliver what was read
                break;
            }
            const std::uint64_t start = std::uint64_t(run.y) * m_width + run.x;
            if (run.x >= m_width || run.y >= m_height || run.count > pixels - start) {
                m_ended = true;
                throw Error("BOA data is damaged");
            }
            bool complete = true;
            if (m_pictureKept) {
                // Bitmap rows have no padding, so the run is one contiguous span of bytes.
                const std::size_t offset = std::size_t(start) * 3;
                const std::size_t size = std::size_t(run.count) * 3;
                const std::size_t got = in.readSome(m_bitmap.data() + offset, size);
                if (also) std::memcpy(also->data() + offset, m_bitmap.data() + offset, got);
                if (sink && got / 3 != 0) (*sink)(start, m_bitmap.data() + offset, got / 3);
                complete = got == size;
            } else {
                complete = passRun(in, start, run.count, *sink);
            }
            if (!complete) {
                m_ended = true; // the data ends inside the pixels
                break;
            }
            if (in.readSome(&byte, 1) != 1)
                byte = FrameMarker; // the end of the data ends the last frame
        }
        return ++m_frameIndex;
    } catch (...) {
        m_ended = true;
        throw;
    }
}

std::int64_t TBOA::CountFrames() {
    if (!m_stream || m_mode != TBOAMode::Reading) return 0;
    std::int64_t count = 0;
    bool firstRun = true;
    try {
        BoundedReader& in = *m_reader;
        // The data is read to its end anyway: in blocks, scanned for run flags, since every
        // other byte between runs is a frame marker.
        in.setReadAhead(BoundedReader::ReadAhead::Blocks);
        for (;;) {
            const std::span<const std::uint8_t> window = in.window();
            if (window.empty()) break;
            const void* flag = std::memchr(window.data(), RunFlag, window.size());
            const std::size_t markers =
                flag ? std::size_t(static_cast<const std::uint8_t*>(flag) - window.data())
                     : window.size();
            count += std::int64_t(markers);
            in.consume(markers);
            if (!flag) continue;
            in.consume(1);
            if (firstRun) {
                ++count;
                firstRun = false;
            }
            BoaRunHead run;
            if (!BoaRunHead::read(in, run)) in.fail();
            in.skip(std::int64_t(run.count) * 3);
        }
    } catch (...) {
        m_ended = true;
        throw;
    }
    m_ended = true;
    return count;
}

void TBOA::CloseRead() {
    m_reader.reset();
    m_decompressor.reset();
    m_mode = TBOAMode::Closed;
    m_version = 0;
}

void TBOA::OpenWrite() {
    if (!m_stream) throw Error("No stream");
    if (m_mode != TBOAMode::Closed) throw Error("BOA data is already open");
    // Nothing is written that OpenRead would refuse.
    if (!fitsPictureLimit(m_width, m_height, m_maxPixels)) throw Error(PictureTooLargeText);

    std::string title = m_title.substr(0, m_title.find('\0'));
    if (title.size() > MaxTitleLength) title.resize(MaxTitleLength);

    const int level = m_zlibLevel >= 0 ? m_zlibLevel : zlibLevel(m_compressionLevel);
    // zlib's level 9 follows match chains up to 4096 long. On the run data of screen text (the
    // same few dark pixels over and over) that costs 10 to 20 times the time of a 128-long chain
    // for files within a few per cent of the same size, and the recorder must keep up with the
    // frame timer. The stream stays a level-9 stream (header 0x78 0xDA, lazy matching).
    DeflateTuning tuning;
    if (level == Z_BEST_COMPRESSION && m_screenTuning) tuning = {8, 16, 128, 128};
    auto compressor = std::make_unique<DeflateStream>(*m_stream, level, tuning);
    auto writer = std::make_unique<FieldWriter>(*compressor);
    BoaHeader header;
    header.width = m_width;
    header.height = m_height;
    header.interval = std::uint32_t(m_interval);
    header.titleLength = std::uint16_t(title.size());
    header.write(*writer);
    writer->text(title);
    writer->flush();

    m_bitmap.resize(m_width, m_height, 0xFF);
    m_compressor = std::move(compressor);
    m_writer = std::move(writer);
    m_frameIndex = -1;
    m_mode = TBOAMode::Writing;
}

void TBOA::WriteFrame(const tvx::Bitmap& picture) {
    if (m_mode != TBOAMode::Writing) throw Error("BOA data is not open for writing");
    if (picture.width() != m_width || picture.height() != m_height)
        throw Error("Picture size differs from the animation size");

    FieldWriter& out = *m_writer;
    out.u8(FrameMarker);

    const int width = m_width;
    const std::size_t stride = picture.stride();
    std::uint8_t* reference = m_bitmap.data();
    const std::uint8_t* current = picture.data();

    // A run is [runStart, pixel) in raster order. Both pictures are unpadded, so it is also one
    // span of bytes: written straight from the picture and copied once into the reference.
    bool open = false;
    std::uint64_t runStart = 0;
    auto closeRun = [&](std::uint64_t end) {
        BoaRunHead run;
        run.x = std::uint16_t(runStart % std::uint64_t(width));
        run.y = std::uint16_t(runStart / std::uint64_t(width));
        run.count = std::uint32_t(end - runStart);
        out.u8(RunFlag);
        run.write(out);
        const std::size_t offset = std::size_t(runStart) * 3;
        out.bytes(current + offset, std::size_t(run.count) * 3);
        std::memcpy(reference + offset, current + offset, std::size_t(run.count) * 3);
        open = false;
    };

    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* row = current + std::size_t(y) * stride;
        const std::uint8_t* refRow = reference + std::size_t(y) * stride;
        const std::uint64_t rowStart = std::uint64_t(y) * std::uint64_t(width);
        // Most rows of a screen recording do not change: one memcmp settles them.
        if (std::memcmp(row, refRow, stride) == 0) {
            if (open) closeRun(rowStart);
            continue;
        }
        int x = 0;
        while (x < width) {
            if (open) {
                x = firstEqualPixel(row, refRow, x, width);
                if (x < width) closeRun(rowStart + std::uint64_t(x));
            } else {
                x = firstDifferentPixel(row, refRow, x, width);
                if (x < width) {
                    open = true;
                    runStart = rowStart + std::uint64_t(x);
                }
            }
        }
    }
    if (open) closeRun(std::uint64_t(width) * m_height);
    // Each frame goes to the compressor as soon as it is encoded.
    out.flush();
    ++m_frameIndex;
}

void TBOA::FlushWrite() {
    if (m_mode != TBOAMode::Writing) throw Error("BOA data is not open for writing");
    m_compressor->flush();
}

void TBOA::CloseWrite() {
    // The object ends closed and the compressor is dropped even when its last write fails.
    std::unique_ptr<DeflateStream> compressor = std::move(m_compressor);
    std::unique_ptr<FieldWriter> writer = std::move(m_writer);
    m_mode = TBOAMode::Closed;
    m_version = 0;
    if (writer) writer->flush();
    if (compressor) compressor->finish();
}

} // namespace tvx
