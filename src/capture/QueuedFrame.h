#pragma once

#include "core/image/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvx {

// One frame of a recording on its way to the encoder, kept as the rows that differ from the
// frame queued before it: a screen where little moves costs a few rows a frame instead of a whole
// picture, and a frame equal to the last (a repeated one) costs nothing.
struct QueuedFrame {
    // A band of whole rows, [top, top + rows), whose pixels follow one band after another.
    struct Band {
        int top = 0;
        int rows = 0;
    };
    std::vector<Band> bands;
    std::vector<std::uint8_t> pixels;

    // The memory the frame holds while it waits, roughly.
    std::size_t bytes() const {
        return pixels.capacity() + bands.capacity() * sizeof(Band) + sizeof(QueuedFrame);
    }
};

// Makes QueuedFrames from whole pictures of one size, against the last picture given, which
// it keeps. Starts from an all-white picture, as the video's reference picture does.
class FrameRows {
public:
    FrameRows(int width, int height) : m_last(width, height, 0xFF) {}

    // The rows of the picture that differ from the last one; the picture then becomes the last
    // one. It must have the size given at construction.
    QueuedFrame changedRows(const Bitmap& picture);

private:
    Bitmap m_last;
};

// Writes the frame's rows into the picture, which holds the frame queued before it.
void ApplyQueuedFrame(const QueuedFrame& frame, Bitmap& picture);

} // namespace tvx
