/*
 * Computes thumbnail sizes and shrinks pictures by averaging boxes of pixels. thumbnailSize scales
 * the longest side down to the given side. BoxShrinker works out where each target column starts,
 * adds every incoming row byte by byte into column sums, and writes the previous box's means into
 * the result whenever the target row changes. result writes the last box and hands the picture
 * over, so it is called once, after every row.
 */
#include "manager/thumbnails/BoxShrinker.h"

#include "core/Error.h"

#include <algorithm>
#include <cassert>

namespace tvx::manager {

namespace {

// ceil(t x source / target) in 64 bits: the first source index of target box t.
int boxStart(int t, int source, int target) {
    // e.g. source 10, target 4: t = 0..4 gives 0, 3, 5, 8, 10, so the boxes are 3, 2, 3 and 2
    // columns wide.
    return int((std::int64_t(t) * source + target - 1) / target);
}

} // namespace

Size thumbnailSize(int width, int height, int side) {
    if (width <= 0 || height <= 0) return {};
    // Never enlarged: a picture that fits in the square keeps its size.
    if (width <= side && height <= side) return {width, height};
    const std::int64_t longest = std::max(width, height);
    // Rounds to the nearest pixel, at least 1; e.g. 1000 x 300 at side 128 gives 128 x 38, and
    // 10000 x 10 gives 128 x 1.
    const auto fit = [&](int length) {
        return int(
            std::max<std::int64_t>(1, (std::int64_t(length) * side + longest / 2) / longest));
    };
    return {fit(width), fit(height)};
}

BoxShrinker::BoxShrinker(Size source, Size target)
    : m_source(source), m_target(target),
      m_columnSums(std::size_t(source.width) * Bitmap::BytesPerPixel, 0),
      m_result(target.width, target.height) {
    assert(!target.isEmpty() && target.width <= source.width && target.height <= source.height);
    // One entry more than there are target columns, so the last column's end is the source width.
    m_columnStart.resize(std::size_t(target.width) + 1);
    for (int t = 0; t <= target.width; ++t)
        m_columnStart[std::size_t(t)] = boxStart(t, source.width, target.width);
}

int BoxShrinker::targetRowOf(int y) const {
    // e.g. source height 10, target 4: rows 0-2 go to 0, 3-4 to 1, 5-7 to 2 and 8-9 to 3.
    return int(std::int64_t(y) * m_target.height / m_source.height);
}

void BoxShrinker::addRow(int y, const std::uint8_t* row) {
    assert(y >= 0 && y < m_source.height);
    const int box = targetRowOf(y);
    // Any change of box, up or down, writes out the previous box, so rows may come in either
    // order.
    if (box != m_currentBox) {
        flushBox();
        m_currentBox = box;
    }
    // The whole row at once: one add per byte, which the compiler turns into vector adds.
    std::uint32_t* sums = m_columnSums.data();
    const std::size_t bytes = m_columnSums.size();
    for (std::size_t i = 0; i < bytes; ++i)
        sums[i] += row[i];
    ++m_rowsInBox;
    ++m_rowsAdded;
}

void BoxShrinker::addPicture(const Bitmap& picture) {
    assert(picture.width() == m_source.width && picture.height() == m_source.height);
    for (int y = 0; y < m_source.height; ++y)
        addRow(y, picture.row(y));
}

void BoxShrinker::flushBox() {
    // Nothing to write before the first row, or right after a flush.
    if (m_rowsInBox == 0) return;
    std::uint8_t* out = m_result.row(m_currentBox);
    for (int t = 0; t < m_target.width; ++t) {
        const int first = m_columnStart[std::size_t(t)];
        const int end = m_columnStart[std::size_t(t) + 1];
        // Never zero: every box has at least one row and, with the target no wider than the
        // source, at least one column.
        const std::uint64_t count = std::uint64_t(end - first) * std::uint64_t(m_rowsInBox);
        std::uint64_t blue = 0, green = 0, red = 0;
        const std::uint32_t* sums = m_columnSums.data() + std::size_t(first) * 3;
        for (int x = first; x < end; ++x, sums += 3) {
            blue += sums[0];
            green += sums[1];
            red += sums[2];
        }
        *out++ = std::uint8_t((blue + count / 2) / count);
        *out++ = std::uint8_t((green + count / 2) / count);
        *out++ = std::uint8_t((red + count / 2) / count);
    }
    // Clears the sums for the next box.
    std::fill(m_columnSums.begin(), m_columnSums.end(), 0u);
    m_rowsInBox = 0;
}

Bitmap BoxShrinker::result() {
    // Rows are checked to be in the file before any is read, so a missing one is a caller's bug.
    assert(m_rowsAdded == m_source.height);
    flushBox();
    return std::move(m_result);
}

} // namespace tvx::manager
