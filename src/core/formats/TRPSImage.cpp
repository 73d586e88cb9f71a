#include "core/formats/TRPSImage.h"

#include "core/formats/ERPSError.h"
#include "core/io/LittleEndian.h"
#include "core/io/Stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tvx {

namespace {

// 5461 records: just under 64 KB, so one block is one read or write of the stream.
constexpr std::size_t BlockSize = TRPSImage::RecordSize * 5461;
constexpr std::uint64_t Unreachable = UINT64_MAX;

struct Record {
    std::int32_t x;
    std::int32_t y;
    std::uint32_t colour; // red | green << 8 | blue << 16
};

// Hands out records from blocks of the stream. What was read past the last record handed out
// goes back to the stream at finish(), so the stream ends where one-by-one reads would leave it.
class RecordReader {
public:
    explicit RecordReader(Stream& stream) : m_stream(stream), m_block(BlockSize) {}

    bool next(Record& record) {
        if (m_end - m_at < TRPSImage::RecordSize && !refill()) return false;
        const std::uint8_t* p = m_block.data() + m_at;
        record = {std::int32_t(le::u32(p)), std::int32_t(le::u32(p + 4)), le::u32(p + 8)};
        m_at += TRPSImage::RecordSize;
        m_used += TRPSImage::RecordSize;
        return true;
    }

    std::int64_t used() const { return m_used; }

    void finish() {
        const std::size_t unused = m_end - m_at;
        if (unused == 0) return;
        try {
            m_stream.seek(-std::int64_t(unused), SeekOrigin::Current);
        } catch (const Error&) {
            // A stream that cannot seek back (a pipe) is not read again anyway.
        }
    }

private:
    bool refill() {
        const std::size_t left = m_end - m_at;
        std::memmove(m_block.data(), m_block.data() + m_at, left);
        m_at = 0;
        m_end = left + m_stream.readSome(m_block.data() + left, BlockSize - left);
        return m_end >= TRPSImage::RecordSize;
    }

    Stream& m_stream;
    std::vector<std::uint8_t> m_block;
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    std::int64_t m_used = 0;
};

// Gathers records into blocks; any failure of the stream becomes the codec's write error.
class RecordWriter {
public:
    explicit RecordWriter(Stream& stream) : m_stream(stream), m_block(BlockSize) {}

    void put(std::int32_t x, std::int32_t y, std::uint32_t colour) {
        if (m_used == BlockSize) flush();
        std::uint8_t* p = m_block.data() + m_used;
        le::put32(p, std::uint32_t(x));
        le::put32(p + 4, std::uint32_t(y));
        le::put32(p + 8, colour);
        m_used += TRPSImage::RecordSize;
    }

    void flush() {
        try {
            m_stream.writeBuffer(m_block.data(), m_used);
        } catch (const Error&) {
            throw ERPSError(ERPSError::WriteFailed);
        }
        m_used = 0;
    }

private:
    Stream& m_stream;
    std::vector<std::uint8_t> m_block;
    std::size_t m_used = 0;
};

std::uint32_t colourOf(const std::uint8_t* bgr) {
    return std::uint32_t(bgr[2]) | std::uint32_t(bgr[1]) << 8 | std::uint32_t(bgr[0]) << 16;
}

// Writes count pixels of one colour: a few by hand, then doubling copies of what is written.
void fillPixels(std::uint8_t* out, std::size_t count, std::uint32_t colour) {
    if (count == 0) return;
    const std::uint8_t bgr[3] = {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                                 std::uint8_t(colour)};
    const std::size_t bytes = count * 3;
    const std::size_t seed = std::min<std::size_t>(count, 8) * 3;
    for (std::size_t i = 0; i < seed; i += 3)
        std::memcpy(out + i, bgr, 3);
    for (std::size_t done = seed; done < bytes;) {
        const std::size_t n = std::min(done, bytes - done);
        std::memcpy(out + done, out, n);
        done += n;
    }
}

// The first pixel at or after `from` (>= 1) whose colour differs from the pixel before it, or
// width: the row compared with itself shifted by one pixel, 8 bytes at a time.
int nextColourChange(const std::uint8_t* row, int from, int width) {
    const std::uint8_t* current = row + 3;
    const std::uint8_t* previous = row;
    std::size_t i = std::size_t(from - 1) * 3;
    const std::size_t end = std::size_t(width - 1) * 3;
    while (i + 8 <= end) {
        std::uint64_t a, b;
        std::memcpy(&a, current + i, 8);
        std::memcpy(&b, previous + i, 8);
        if (a != b) return int((i + std::size_t(__builtin_ctzll(a ^ b) / 8)) / 3) + 1;
        i += 8;
    }
    for (; i < end; ++i)
        if (current[i] != previous[i]) return int(i / 3) + 1;
    return width;
}

int roundedPercent(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0) return 100;
    return int((part * 100 + whole / 2) / whole);
}

} // namespace

void TRPSImage::progress(TProgressStage stage, int percent, bool redraw,
                         std::string_view message) const {
    if (OnProgress) OnProgress({stage, percent, redraw, 0, 0, Width(), Height(), message});
}

void TRPSImage::changed() {
    if (OnChange) OnChange();
}

void TRPSImage::resizeKeeping(int width, int height) {
    tvx::Bitmap resized(width, height);
    const std::size_t bytes = std::min(resized.stride(), m_bitmap.stride());
    for (int y = 0; y < std::min(height, m_bitmap.height()); ++y)
        std::memcpy(resized.row(y), m_bitmap.row(y), bytes);
    m_bitmap = std::move(resized);
    changed();
}

void TRPSImage::SetWidth(int width) {
    resizeKeeping(width, Height());
}

void TRPSImage::SetHeight(int height) {
    resizeKeeping(Width(), height);
}

void TRPSImage::Assign(const tvx::Bitmap& source) {
    m_bitmap = source;
    changed();
}

void TRPSImage::LoadFromStream(Stream& stream) {
    progress(TProgressStage::Starting, 0, false, "Starting");
    // The stream's size is only needed for the percentages; a stream that cannot tell it (a
    // pipe) is read without them.
    std::int64_t available = 0;
    if (OnProgress) {
        try {
            const std::int64_t start = stream.position();
            available = stream.size() - start;
        } catch (const Error&) {
        }
    }
    m_changeCount = 0;

    RecordReader reader(stream);
    Record header;
    if (!reader.next(header)) throw ERPSError(ERPSError::ReadFailed);
    if (header.x < 0 || header.y < 0 ||
        (header.x != 0 && std::uint64_t(header.y) > m_maxPixels / std::uint64_t(header.x)))
        throw ERPSError(ERPSError::ReadFailed);
    const int width = header.x;
    const int height = header.y;
    m_bitmap.resize(width, height);
    std::uint32_t colour = header.colour;

    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    auto indexOf = [&](const Record& r) {
        if (r.x < 0 || r.x >= width || r.y < 0 || r.y >= height) return Unreachable;
        return std::uint64_t(r.y) * std::uint64_t(width) + std::uint64_t(r.x);
    };
    Record pending;
    if (!reader.next(pending)) throw ERPSError(ERPSError::ReadFailed);
    std::uint64_t next = indexOf(pending);

    for (int y = 0; y < height && pixels != 0; ++y) {
        std::uint8_t* row = m_bitmap.row(y);
        const std::uint64_t rowStart = std::uint64_t(y) * std::uint64_t(width);
        int x = 0;
        while (x < width) {
            const std::uint64_t here = rowStart + std::uint64_t(x);
            if (next == here) {
                colour = pending.colour;
                ++m_changeCount;
                if (!reader.next(pending)) throw ERPSError(ERPSError::ReadFailed);
                next = indexOf(pending);
                if (next != Unreachable && next <= here)
                    next = Unreachable; // behind the walk: never met again
                fillPixels(row + std::size_t(x) * 3, 1, colour);
                ++x;
                continue;
            }
            const int end = next > here && next < rowStart + std::uint64_t(width)
                                ? int(next - rowStart)
                                : width;
            fillPixels(row + std::size_t(x) * 3, std::size_t(end - x), colour);
            x = end;
        }
        if (OnProgress)
            progress(TProgressStage::Running,
                     available > 0
                         ? roundedPercent(std::uint64_t(reader.used()), std::uint64_t(available))
                         : 0,
                     false, "Loading");
    }
    reader.finish();
    progress(TProgressStage::Ending, 100, true, "Ending");
    changed();
}

void TRPSImage::SaveToStream(Stream& stream) const {
    progress(TProgressStage::Starting, 0, false, "Starting");
    const int width = Width();
    const int height = Height();
    std::uint32_t colour = Empty() ? 0 : colourOf(m_bitmap.pixel(0, 0));
    m_changeCount = 0;

    RecordWriter writer(stream);
    writer.put(width, height, colour);
    for (int y = 0; y < height && width > 0; ++y) {
        const std::uint8_t* row = m_bitmap.row(y);
        // The colour so far is always the previous pixel's in raster order, so a change is a
        // pixel unlike the one before it, and the first pixel of a row is compared with the
        // last of the row above.
        if (colourOf(row) != colour) {
            colour = colourOf(row);
            writer.put(0, y, colour);
            ++m_changeCount;
        }
        for (int x = nextColourChange(row, 1, width); x < width;
             x = nextColourChange(row, x + 1, width)) {
            colour = colourOf(row + std::size_t(x) * 3);
            writer.put(x, y, colour);
            ++m_changeCount;
        }
        if (OnProgress)
            progress(TProgressStage::Running,
                     roundedPercent(std::uint64_t(y), std::uint64_t(height - 1)), false, "Saving");
    }
    writer.put(width, height, colour);
    writer.flush();
    progress(TProgressStage::Ending, 100, true, "Ending");
}

} // namespace tvx
