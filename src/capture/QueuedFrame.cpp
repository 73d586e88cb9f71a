/*
 * Packs pictures into bands of rows that changed against a kept last picture, and unpacks such
 * bands onto a picture. A picture applied with every frame, in the order changedRows made them,
 * always equals FrameRows' last picture. An unchanged picture yields a frame with no bands and no
 * pixels.
 */
#include "capture/QueuedFrame.h"

#include "core/Error.h"

#include <cstring>

namespace tvx {

QueuedFrame FrameRows::changedRows(const Bitmap& picture) {
    if (picture.width() != m_last.width() || picture.height() != m_last.height())
        throw Error("Picture size differs from the animation size");
    QueuedFrame frame;
    const std::size_t stride = picture.stride();
    const int height = picture.height();
    std::size_t changedRows = 0;
    // Consecutive differing rows merge into one band: if rows 3, 4 and 5 differ and row 6 matches,
    // the band is {3, 3}.
    for (int y = 0; y < height;) {
        if (std::memcmp(picture.row(y), m_last.row(y), stride) == 0) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < height && std::memcmp(picture.row(y), m_last.row(y), stride) != 0)
            ++y;
        frame.bands.push_back({top, y - top});
        changedRows += std::size_t(y - top);
    }
    // Exactly the size needed: the queue's memory limit counts what the frames really hold.
    frame.pixels.resize(changedRows * stride);
    std::uint8_t* out = frame.pixels.data();
    for (const QueuedFrame::Band& band : frame.bands) {
        const std::size_t size = stride * std::size_t(band.rows);
        std::memcpy(out, picture.row(band.top), size);
        // Only changed rows are copied into m_last, since every other row already equals the
        // picture.
        std::memcpy(m_last.row(band.top), picture.row(band.top), size);
        out += size;
    }
    return frame;
}

void ApplyQueuedFrame(const QueuedFrame& frame, Bitmap& picture) {
    const std::size_t stride = picture.stride();
    // Bands are read in the order their pixels were packed; an empty frame leaves the picture as
    // it was, which repeats the frame before.
    const std::uint8_t* in = frame.pixels.data();
    for (const QueuedFrame::Band& band : frame.bands) {
        const std::size_t size = stride * std::size_t(band.rows);
        std::memcpy(picture.row(band.top), in, size);
        in += size;
    }
}

} // namespace tvx
