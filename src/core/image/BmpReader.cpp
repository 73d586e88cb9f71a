#include "core/image/BmpReader.h"

#include "core/Error.h"
#include "core/image/PictureLimit.h"
#include "core/io/AtomicFile.h"
#include "core/io/BoundedReader.h"
#include "core/io/FileStream.h"
#include "core/io/Stream.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tvx {

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40; // BITMAPINFOHEADER; V4 (108) and V5 (124) extend it
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;

std::string unsupported(const std::string& what) {
    return "Only uncompressed bitmaps of 24 or 32 bits per pixel can be read; this one " + what;
}

} // namespace

BmpRowReader::BmpRowReader(Stream& in)
    : m_reader(std::make_unique<BoundedReader>(in, InvalidBitmapText)) {
    BoundedReader& reader = *m_reader;
    const std::int64_t start = reader.position();
    // BITMAPFILEHEADER
    if (reader.u8() != 'B' || reader.u8() != 'M') reader.fail();
    reader.skip(4 + 4); // bfSize (often wrong in the wild, so unused), bfReserved1, 2
    const std::uint32_t dataOffset = reader.u32();
    // BITMAPINFOHEADER
    const std::uint32_t headerSize = reader.u32();
    if (headerSize == 12) throw Error(unsupported("has an OS/2 header"));
    if (headerSize < InfoHeaderSize) reader.fail();
    const std::int32_t width = std::int32_t(reader.u32());
    const std::int32_t signedHeight = std::int32_t(reader.u32());
    const std::uint16_t planes = reader.u16();
    const std::uint16_t bitCount = reader.u16();
    const std::uint32_t compression = reader.u32();
    // biSizeImage, resolutions and colour counts say nothing a 24- or 32-bit picture needs.
    if (planes != 1 || width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN) reader.fail();
    if (bitCount != 24 && bitCount != 32)
        throw Error(unsupported("has " + std::to_string(bitCount) + " bits per pixel"));
    if (compression == BiBitfields && bitCount == 32) {
        // The colour masks follow the 40 bytes of the header (in a V4 or V5 header they are its
        // next fields): only the usual layout, blue, green, red from the low byte, reads as is.
        reader.skip(start + std::int64_t(FileHeaderSize + InfoHeaderSize) - reader.position());
        const std::uint32_t red = reader.u32(), green = reader.u32(), blue = reader.u32();
        if (red != 0x00FF0000 || green != 0x0000FF00 || blue != 0x000000FF)
            throw Error(unsupported("has colour masks other than 8 bits of blue, green, red"));
    } else if (compression != BiRgb) {
        throw Error(unsupported("is compressed"));
    }
    const bool topDown = signedHeight < 0;
    const std::int64_t height = topDown ? -std::int64_t(signedHeight) : signedHeight;
    if (!fitsPictureLimit(width, height)) throw Error(PictureTooLargeText);

    const std::uint64_t bytesPerPixel = bitCount / 8u;
    const std::uint64_t rowBytes = (std::uint64_t(width) * bytesPerPixel + 3) & ~std::uint64_t(3);
    const std::uint64_t headersEnd = FileHeaderSize + std::uint64_t(headerSize);
    // The pixels lie after the headers, and after the masks that follow a 40-byte header.
    const bool masksAfterHeader = compression == BiBitfields && headerSize == InfoHeaderSize;
    if (dataOffset < headersEnd + (masksAfterHeader ? 12 : 0)) reader.fail();
    // The rest of the header, and a colour table or masks if any, up to the pixels.
    reader.skip(start + std::int64_t(dataOffset) - reader.position());
    // Every row must be there before anything is made; the last one may lack its padding.
    const std::uint64_t needed =
        rowBytes * std::uint64_t(height - 1) + std::uint64_t(width) * bytesPerPixel;
    if (!reader.has(needed)) reader.fail();

    m_width = width;
    m_height = int(height);
    m_bitCount = bitCount;
    m_topDown = topDown;
    m_row.resize(rowBytes);
}

BmpRowReader::~BmpRowReader() = default;

void BmpRowReader::readRow(std::uint8_t* out) {
    if (atEnd()) m_reader->fail();
    const std::size_t bytesPerPixel = std::size_t(m_bitCount) / 8;
    const bool last = m_rowsRead == m_height - 1;
    const std::size_t count = last ? std::size_t(m_width) * bytesPerPixel : m_row.size();
    m_reader->bytes(m_row.data(), count);
    ++m_rowsRead;
    if (m_bitCount == 24) {
        std::memcpy(out, m_row.data(), std::size_t(m_width) * 3);
        return;
    }
    const std::uint8_t* source = m_row.data();
    for (int x = 0; x < m_width; ++x, source += 4, out += 3) {
        out[0] = source[0];
        out[1] = source[1];
        out[2] = source[2];
    }
}

Bitmap readBmp(Stream& in) {
    BmpRowReader rows(in);
    Bitmap picture(rows.width(), rows.height());
    while (!rows.atEnd()) {
        const int y = rows.nextRow();
        rows.readRow(picture.row(y));
    }
    return picture;
}

Bitmap loadBmp(const std::string& path) {
    std::optional<FileStream> file = OpenRegularFile(path);
    if (!file) throw Error("Cannot open file \"" + path + "\". No such file or directory");
    return readBmp(*file);
}

} // namespace tvx
