#include "core/formats/TRPSImage.h"

#include "core/formats/ERPSError.h"
#include "core/image/RowCompare.h"
#include "core/io/BoundedReader.h"
#include "core/io/FieldWriter.h"
#include "core/io/LittleEndian.h"
#include "core/io/Stream.h"

#include <algorithm>
#include <cstring>

namespace tvx {

namespace {

constexpr std::uint64_t Unreachable = UINT64_MAX;

// Out of line, so that the record read below stays small enough to be inlined into the walk.
[[noreturn, gnu::cold, gnu::noinline]] void recordsRanOut() {
    throw ERPSError(ERPSError::ReadFailed);
}

// One record: the header, a change point or the trailer.
struct RpsRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t colour = 0; // red | green << 8 | blue << 16

    // Records that run out raise the format's own error; errors of the stream pass through. A
    // picture of noise is a record per pixel: the 12 bytes come in one read.
    static RpsRecord read(BoundedReader& in) {
        if (!in.has(TRPSImage::RecordSize)) recordsRanOut();
        std::uint8_t bytes[TRPSImage::RecordSize];
        in.bytes(bytes, sizeof bytes);
        RpsRecord record;
        record.x = std::int32_t(le::u32(bytes));
        record.y = std::int32_t(le::u32(bytes + 4));
        record.colour = le::u32(bytes + 8);
        return record;
    }
    void write(FieldWriter& out) const {
        out.i32(x);
        out.i32(y);
        out.u32(colour);
    }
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
// width: the row compared with itself shifted by one pixel.
int nextColourChange(const std::uint8_t* row, int from, int width) {
    return firstDifferentPixel(row + 3, row, from - 1, width - 1) + 1;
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

    // Records move in 64 KB blocks; what was read past the last record used goes back at the end.
    BoundedReader reader(stream, ERPSError::ReadFailed, BoundedReader::Bound::StreamEnd,
                         BoundedReader::ReadAhead::Blocks);
    const RpsRecord header = RpsRecord::read(reader);
    if (!fitsPictureLimit(header.x, header.y, m_maxPixels)) throw ERPSError(ERPSError::ReadFailed);
    const int width = header.x;
    const int height = header.y;
    m_bitmap.resize(width, height);
    std::uint32_t colour = header.colour;

    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    auto indexOf = [&](const RpsRecord& r) {
        if (r.x < 0 || r.x >= width || r.y < 0 || r.y >= height) return Unreachable;
        return std::uint64_t(r.y) * std::uint64_t(width) + std::uint64_t(r.x);
    };
    RpsRecord pending = RpsRecord::read(reader);
    std::uint64_t next = indexOf(pending);

    // The walk goes through the pixels in raster order and fills each span of one colour whole,
    // across row ends, so that a tall narrow picture costs no work per row; only progress, when
    // asked for, is reported after each row.
    const bool byRows = bool(OnProgress);
    std::uint8_t* data = m_bitmap.data();
    std::uint64_t rowEnd = std::uint64_t(width);
    for (std::uint64_t here = 0; here < pixels;) {
        if (next == here) {
            colour = pending.colour;
            ++m_changeCount;
            pending = RpsRecord::read(reader);
            next = indexOf(pending);
            if (next != Unreachable && next <= here)
                next = Unreachable; // behind the walk: never met again
            fillPixels(data + here * 3, 1, colour);
            ++here;
        } else {
            // The next change point lies ahead of the walk, or nowhere in the picture.
            std::uint64_t end = std::min(next, pixels);
            if (byRows) end = std::min(end, rowEnd);
            fillPixels(data + here * 3, std::size_t(end - here), colour);
            here = end;
        }
        if (byRows && here == rowEnd) {
            progress(TProgressStage::Running,
                     available > 0
                         ? roundedPercent(std::uint64_t(reader.used()), std::uint64_t(available))
                         : 0,
                     false, "Loading");
            rowEnd += std::uint64_t(width);
        }
    }
    reader.giveBack();
    progress(TProgressStage::Ending, 100, true, "Ending");
    changed();
}

void TRPSImage::SaveToStream(Stream& stream) const {
    const int width = Width();
    const int height = Height();
    // Nothing is written that LoadFromStream would refuse.
    if (!fitsPictureLimit(width, height, m_maxPixels)) throw ERPSError(PictureTooLargeText);
    progress(TProgressStage::Starting, 0, false, "Starting");
    std::uint32_t colour = Empty() ? 0 : colourOf(m_bitmap.pixel(0, 0));
    m_changeCount = 0;

    // Records gather in 64 KB blocks; any failure of the stream is the codec's write error.
    FieldWriter writer(stream);
    auto put = [&writer](RpsRecord record) {
        try {
            record.write(writer);
        } catch (const Error&) {
            throw ERPSError(ERPSError::WriteFailed);
        }
    };
    put({width, height, colour});
    for (int y = 0; y < height && width > 0; ++y) {
        const std::uint8_t* row = m_bitmap.row(y);
        // The colour so far is always the previous pixel's in raster order, so a change is a
        // pixel unlike the one before it, and the first pixel of a row is compared with the
        // last of the row above.
        if (colourOf(row) != colour) {
            colour = colourOf(row);
            put({0, y, colour});
            ++m_changeCount;
        }
        for (int x = nextColourChange(row, 1, width); x < width;
             x = nextColourChange(row, x + 1, width)) {
            colour = colourOf(row + std::size_t(x) * 3);
            put({x, y, colour});
            ++m_changeCount;
        }
        if (OnProgress)
            progress(TProgressStage::Running,
                     roundedPercent(std::uint64_t(y), std::uint64_t(height - 1)), false, "Saving");
    }
    put({width, height, colour});
    try {
        writer.flush();
    } catch (const Error&) {
        throw ERPSError(ERPSError::WriteFailed);
    }
    progress(TProgressStage::Ending, 100, true, "Ending");
}

} // namespace tvx
