#pragma once

#include "core/image/Bitmap.h"
#include "core/image/Geometry.h"

#include <cstdint>
#include <vector>

namespace tvx::manager {

// The longest side of a thumbnail of the "normal" size that file managers share.
inline constexpr int ThumbnailSide = 128;

// The size a width x height picture gets as a thumbnail: within side x side with its aspect kept
// (rounded to the nearest pixel, at least 1), and never enlarged, so a small picture keeps its
// size. An empty size for an empty picture.
Size thumbnailSize(int width, int height, int side = ThumbnailSide);

// Shrinks a picture by averaging boxes of source pixels while its rows arrive one at a time, so
// that no reader has to hold the whole source: it keeps one row of column sums and the result.
// Source row y belongs to target row floor(y x targetHeight / sourceHeight), and columns likewise,
// so every source pixel counts exactly once and boxes differ in size by at most one pixel.
class BoxShrinker {
public:
    // The target must be no larger than the source in either direction, and not empty.
    BoxShrinker(Size source, Size target);

    // Adds source row y (source width x 3 bytes, blue, green, red). Every row is added once, in
    // increasing or in decreasing order (bitmap files store their rows bottom to top).
    void addRow(int y, const std::uint8_t* row);
    // Adds every row of a whole picture of the source size.
    void addPicture(const Bitmap& picture);
    // The target picture once every source row has been added; each pixel is its box's mean,
    // rounded to the nearest value.
    Bitmap result();

private:
    int targetRowOf(int y) const;
    void flushBox();

    Size m_source;
    Size m_target;
    std::vector<int> m_columnStart; // target column t covers [start[t], start[t + 1])
    // Per source column and channel, the sum of the rows added to the current box. 32 bits are
    // enough: a box is at most ceil(sourceHeight / targetHeight) rows, and the picture limit
    // keeps that far below 2^32 / 255.
    std::vector<std::uint32_t> m_columnSums;
    int m_currentBox = -1;
    int m_rowsInBox = 0;
    int m_rowsAdded = 0;
    Bitmap m_result;
};

} // namespace tvx::manager
