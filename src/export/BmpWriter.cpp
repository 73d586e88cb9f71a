#include "BmpWriter.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"
#include "core/io/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tvx {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t HeadersSize = FileHeaderSize + InfoHeaderSize;
// Rows are gathered into blocks of about this size, so a photo takes a few writes, not one per row.
constexpr std::size_t BlockSize = 256 * 1024;

} // namespace

void writeBmp(const Bitmap& picture, Stream& out) {
    if (picture.isEmpty())
        throw Error("Cannot save an empty picture");
    const std::size_t stride = picture.stride();
    const std::size_t paddedStride = (stride + 3) & ~std::size_t(3);
    const std::size_t height = std::size_t(picture.height());
    if (paddedStride > (0xFFFFFFFFu - HeadersSize) / height)
        throw Error("Picture too large for a bitmap file");
    const std::uint32_t imageSize = std::uint32_t(paddedStride * height);

    std::uint8_t headers[HeadersSize] = {};
    std::uint8_t* p = headers;
    // BITMAPFILEHEADER
    p[0] = 'B';
    p[1] = 'M';
    le::put32(p + 2, std::uint32_t(HeadersSize + imageSize)); // bfSize
    le::put32(p + 10, std::uint32_t(HeadersSize));            // bfOffBits; bfReserved1, 2 stay 0
    // BITMAPINFOHEADER
    p += FileHeaderSize;
    le::put32(p + 0, std::uint32_t(InfoHeaderSize));   // biSize
    le::put32(p + 4, std::uint32_t(picture.width()));  // biWidth
    le::put32(p + 8, std::uint32_t(picture.height())); // biHeight > 0: bottom-up rows
    le::put16(p + 12, 1);                              // biPlanes
    le::put16(p + 14, 24);                             // biBitCount
    le::put32(p + 20, imageSize);                      // biSizeImage; biCompression 0 = BI_RGB
    // biXPelsPerMeter, biYPelsPerMeter, biClrUsed, biClrImportant stay 0.
    out.writeBuffer(headers, sizeof headers);

    // Our rows are already blue, green, red; only the order and the padding change.
    const std::size_t rowsPerBlock = std::max<std::size_t>(1, BlockSize / paddedStride);
    std::vector<std::uint8_t> block(std::min(rowsPerBlock, height) * paddedStride, 0);
    int y = picture.height() - 1;
    while (y >= 0) {
        std::size_t used = 0;
        for (std::size_t i = 0; i < rowsPerBlock && y >= 0; ++i, --y) {
            std::memcpy(block.data() + used, picture.row(y), stride);
            used += paddedStride; // the padding bytes stay 0
        }
        out.writeBuffer(block.data(), used);
    }
}

void saveBmp(const Bitmap& picture, const std::string& path) {
    ReplaceFile(path, [&](Stream& file) { writeBmp(picture, file); });
}

} // namespace tvx
