#pragma once

#include "GifColours.h"
#include "GifEncoder.h"
#include "GifQuantizer.h"
#include "TGIFImage.h"

#include "core/image/Bitmap.h"

#include <cstdint>
#include <memory>

namespace tvx {

// The animated GIF under construction of a video export. Each frame gets its own palette of at
// most 256 colours computed from its pixels, with Floyd-Steinberg dithering; frame 0 carries the
// "NETSCAPE2.0" extension with a loop count of 0 (for ever); every frame has a graphic control
// extension with the delay GifDelay(interval) and no disposal method.
//
// A frame after the first is stored as the rectangle around its changed pixels, in which the
// pixels that did not change are transparent (one transparent pixel when nothing changed); a
// viewer draws it over the frame before and shows the same picture a whole frame would give,
// which costs many times the time and size.
//
// Frames are reduced and compressed on worker threads (one for each processor) while the
// caller reads the next ones, and written in their order. Only the compressed animation, the
// previous picture and the few frames in work are held.
class GifAnimation {
public:
    GifAnimation();
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    // Drops the animation held from before, if any (a cancelled export leaves one).
    void BeginGifAnimation();
    // Adds the picture as the next frame, shown opaque (only its unchanged pixels are stored
    // as transparent). Returns the frame's index. The first frame sets the animation's size;
    // later ones must have it (Error otherwise).
    int AddGifFrame(const Bitmap& picture, std::int32_t interval);
    // Adds a frame whose pixels of exactly colour are the unchanged ones: they get an entry of
    // their own, which is made transparent when FindUsedPaletteIndex finds it (pixels that
    // changed to that very colour are transparent too). Returns the frame's index.
    int AddGifFrameTransparent(const Bitmap& picture, TColor colour, std::int32_t interval);
    // Hands over the finished animation and holds none any more. Throws Error when it has no
    // frame, or the error a frame met.
    TGIFImage EndGifAnimation();

    bool Active() const { return m_started; }
    int FrameCount() const { return m_frames; }
    // libimagequant's speed for the frames' palettes, 1 (best) to 10 (fastest).
    void setSpeed(int speed) { m_speed = speed; }
    // Frames reduced at once; 0: one for each processor, 1: on the caller's thread.
    void setThreads(int threads) { m_threads = threads; }

private:
    struct Work;
    int addFrame(const Bitmap& picture, Rect region, std::optional<TColor> key, bool unchanged,
                 std::int32_t interval);
    void start(const Bitmap& picture);
    void drop();

    bool m_started = false;
    std::unique_ptr<Work> m_work;
    Bitmap m_previous; // the picture the frames so far show
    int m_frames = 0;
    int m_speed = 4;
    int m_threads = 0;
};

// The index of the first entry of the frame's palette that equals colour and that a pixel of
// the frame uses (pixels searched row by row from the top); -1 when there is none. A colour
// the quantizer did not keep exactly is therefore never made transparent.
int FindUsedPaletteIndex(const GifFrameImage& frame, TColor colour);

// A frame's delay in hundredths of a second: the interval in milliseconds taken as an unsigned
// 16-bit value and divided by 10, the remainder dropped.
constexpr std::uint16_t GifDelay(std::int32_t interval) {
    return std::uint16_t(std::uint16_t(std::uint32_t(interval)) / 10);
}

// The smallest rectangle holding every pixel in which the pictures (of one size) differ; empty
// when they are equal.
Rect ChangedRegion(const Bitmap& before, const Bitmap& after);
// The smallest rectangle holding every pixel whose colour is not colour; empty when there is none.
Rect RegionNotOfColour(const Bitmap& picture, TColor colour);

} // namespace tvx
