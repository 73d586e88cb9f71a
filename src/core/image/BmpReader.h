#pragma once

#include "core/image/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvx {

class BoundedReader;
class Stream;

inline constexpr const char* InvalidBitmapText = "Bitmap image is not valid";

// Reads a Windows bitmap file (BITMAPFILEHEADER, then a BITMAPINFOHEADER or one of its longer
// versions) holding an uncompressed picture of 24 bits per pixel, or of 32 (whose fourth byte is
// dropped); rows bottom to top, or top to bottom for a negative height. Other kinds are refused
// with a text naming what the file holds. Nothing is allocated before the header's size has been
// checked against the picture limit and the pixel rows are known to be in the stream, so memory
// follows the bytes actually there. Throws Error InvalidBitmapText for damaged data.
Bitmap readBmp(Stream& in);
// The same from a file; throws the file's open error when it cannot be read.
Bitmap loadBmp(const std::string& path);

// The pixel rows of a bitmap file one at a time, in the order the file stores them, for a reader
// that wants less than the whole picture (a thumbnail averages rows as they come). The
// constructor reads and checks the headers exactly as readBmp does, and throws the same errors,
// so a file is accepted or refused alike by both. Holds one row of the file, never the picture.
class BmpRowReader {
public:
    explicit BmpRowReader(Stream& in);
    ~BmpRowReader();
    BmpRowReader(const BmpRowReader&) = delete;
    BmpRowReader& operator=(const BmpRowReader&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Whether every row has been read.
    bool atEnd() const { return m_rowsRead == m_height; }
    // The picture row (0 is the top) that the next readRow() delivers.
    int nextRow() const { return m_topDown ? m_rowsRead : m_height - 1 - m_rowsRead; }
    // Puts the next row into out as width x 3 bytes, blue, green, red.
    void readRow(std::uint8_t* out);

private:
    std::unique_ptr<BoundedReader> m_reader;
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 24;
    bool m_topDown = false;
    int m_rowsRead = 0;
    std::vector<std::uint8_t> m_row; // one row of the file with its padding
};

} // namespace tvx
