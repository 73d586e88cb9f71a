#include "GifAnimation.h"

#include "OrderedWorkers.h"

#include "core/Error.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace tvx {

namespace {

// Widens [left, right) of the row to the first and last pixel for which differs(x) holds,
// looking only where the rectangle does not reach yet.
template <typename Differs> void widen(int width, int& left, int& right, Differs differs) {
    for (int x = 0; x < left; ++x)
        if (differs(x)) {
            left = x;
            break;
        }
    for (int x = width - 1; x >= right; --x)
        if (differs(x)) {
            right = x + 1;
            break;
        }
}

} // namespace

Rect ChangedRegion(const Bitmap& before, const Bitmap& after) {
    const int height = after.height();
    const std::size_t stride = after.stride();
    int top = 0;
    while (top < height && std::memcmp(before.row(top), after.row(top), stride) == 0)
        ++top;
    if (top == height) return {};
    int bottom = height;
    while (std::memcmp(before.row(bottom - 1), after.row(bottom - 1), stride) == 0)
        --bottom;
    int left = after.width(), right = 0;
    for (int y = top; y < bottom && (left > 0 || right < after.width()); ++y) {
        const std::uint8_t* a = before.row(y);
        const std::uint8_t* b = after.row(y);
        widen(after.width(), left, right,
              [&](int x) { return std::memcmp(a + 3 * x, b + 3 * x, 3) != 0; });
    }
    return {left, top, right, bottom};
}

Rect RegionNotOfColour(const Bitmap& picture, TColor colour) {
    const std::uint8_t pixel[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    // A row of that colour, so that whole rows compare at memcmp's speed.
    std::vector<std::uint8_t> plain(picture.stride());
    for (std::size_t i = 0; i < plain.size(); i += 3)
        std::memcpy(&plain[i], pixel, 3);
    const int height = picture.height();
    int top = 0;
    while (top < height && std::memcmp(picture.row(top), plain.data(), plain.size()) == 0)
        ++top;
    if (top == height) return {};
    int bottom = height;
    while (std::memcmp(picture.row(bottom - 1), plain.data(), plain.size()) == 0)
        --bottom;
    int left = picture.width(), right = 0;
    for (int y = top; y < bottom && (left > 0 || right < picture.width()); ++y) {
        const std::uint8_t* row = picture.row(y);
        widen(picture.width(), left, right,
              [&](int x) { return std::memcmp(row + 3 * x, pixel, 3) != 0; });
    }
    return {left, top, right, bottom};
}

int FindUsedPaletteIndex(const GifFrameImage& frame, TColor colour) {
    for (std::size_t i = 0; i < frame.Palette.size() && i < 256; ++i) {
        if (frame.Palette[i] != colour) continue;
        // Rows top to bottom, each from the left, is the order of the index buffer itself.
        if (std::memchr(frame.Indices.data(), int(i), frame.Indices.size())) return int(i);
    }
    return -1;
}

namespace {

// One frame to reduce and compress: its rectangle's pixels, and for a frame whose unchanged
// pixels are transparent, the same rectangle of what was shown before.
struct FrameJob {
    Rect region;
    Bitmap pixels;
    Bitmap before;
    std::optional<TColor> key;
    bool unchanged = false;
    int speed = 4;
    std::uint16_t delay = 0;
};

struct CompressedFrame {
    std::vector<std::uint8_t> block;
    int transparentIndex = -1;
    std::uint16_t delay = 0;
};

Bitmap crop(const Bitmap& picture, const Rect& region) {
    Bitmap part(int(region.width()), int(region.height()));
    for (int y = region.Top; y < region.Bottom; ++y)
        std::memcpy(part.row(y - region.Top), picture.pixel(region.Left, y), part.stride());
    return part;
}

CompressedFrame compress(const FrameJob& job) {
    GifQuantizeOptions options{GifDithering::FloydSteinberg, job.speed, job.key,
                               job.unchanged ? &job.before : nullptr};
    GifFrameImage image =
        QuantizeForGif(job.pixels, {0, 0, job.pixels.width(), job.pixels.height()}, options);
    image.Left = job.region.Left;
    image.Top = job.region.Top;
    CompressedFrame frame;
    frame.delay = job.delay;
    frame.transparentIndex = job.key ? FindUsedPaletteIndex(image, *job.key) : image.SeparateIndex;
    frame.block = GifEncoder::CompressImage(image);
    return frame;
}

} // namespace

struct GifAnimation::Work {
    GifEncoder encoder;
    std::unique_ptr<OrderedWorkers<FrameJob, CompressedFrame>> workers;
    std::uint64_t maxInFlight = 1;
    int written = 0;

    Work(int width, int height, int threads) : encoder(width, height) {
        if (threads > 1) {
            workers =
                std::make_unique<OrderedWorkers<FrameJob, CompressedFrame>>(threads, compress);
            maxInFlight = std::uint64_t(threads) * 2;
        }
    }

    void write(const CompressedFrame& frame) {
        if (written++ == 0) encoder.putLooping(0);
        encoder.putGraphicControl(frame.delay, frame.transparentIndex);
        encoder.putCompressedImage(frame.block);
    }

    void add(FrameJob job) {
        if (!workers) {
            write(compress(job));
            return;
        }
        while (workers->inFlight() >= maxInFlight)
            write(workers->pop());
        workers->push(std::move(job));
        while (workers->ready())
            write(workers->pop());
    }

    void finish() {
        if (workers)
            while (workers->inFlight() > 0)
                write(workers->pop());
    }
};

GifAnimation::GifAnimation() = default;
GifAnimation::~GifAnimation() = default;

void GifAnimation::drop() {
    m_work.reset(); // waits for the frames in work
    m_previous = Bitmap();
    m_frames = 0;
}

void GifAnimation::BeginGifAnimation() {
    drop();
    m_started = true;
}

void GifAnimation::start(const Bitmap& picture) {
    if (!m_started) throw Error("No GIF animation has been begun");
    if (m_work) {
        if (picture.width() != m_previous.width() || picture.height() != m_previous.height())
            throw Error("Every frame of an animation must have the size of the first");
        return;
    }
    if (picture.isEmpty()) throw Error("Cannot save an empty picture");
    int threads = m_threads;
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    m_work = std::make_unique<Work>(picture.width(), picture.height(), threads);
    m_previous = Bitmap(picture.width(), picture.height());
}

int GifAnimation::addFrame(const Bitmap& picture, Rect region, std::optional<TColor> key,
                           bool unchanged, std::int32_t interval) {
    FrameJob job;
    job.region = region;
    job.pixels = crop(picture, region);
    if (unchanged) job.before = crop(m_previous, region);
    job.key = key;
    job.unchanged = unchanged;
    job.speed = m_speed;
    job.delay = GifDelay(interval);
    // What the viewer shows once the frame is drawn: the rectangle's pixels, but for those of
    // the key colour, which are transparent when there are any (and stay as they were).
    const std::uint8_t keyPixel[3] = {GetBValue(key.value_or(0)), GetGValue(key.value_or(0)),
                                      GetRValue(key.value_or(0))};
    for (int y = region.Top; y < region.Bottom; ++y) {
        const std::uint8_t* source = picture.pixel(region.Left, y);
        std::uint8_t* target = m_previous.pixel(region.Left, y);
        if (!key) {
            std::memcpy(target, source, std::size_t(region.width()) * 3);
            continue;
        }
        for (int x = 0; x < region.width(); ++x, source += 3, target += 3)
            if (std::memcmp(source, keyPixel, 3) != 0) std::memcpy(target, source, 3);
    }
    try {
        m_work->add(std::move(job));
    } catch (...) {
        drop();
        m_started = false;
        throw;
    }
    return m_frames++;
}

int GifAnimation::AddGifFrame(const Bitmap& picture, std::int32_t interval) {
    start(picture);
    const Rect whole{0, 0, picture.width(), picture.height()};
    Rect region = m_frames == 0 ? whole : ChangedRegion(m_previous, picture);
    if (region.isEmpty())
        region = {0, 0, 1, 1}; // a frame must hold a pixel: one that stays as it is
    // The pixels of the rectangle that did not change are transparent: the viewer keeps what
    // it shows there, and long runs of one index cost LZW next to nothing.
    return addFrame(picture, region, std::nullopt, m_frames > 0, interval);
}

int GifAnimation::AddGifFrameTransparent(const Bitmap& picture, TColor colour,
                                         std::int32_t interval) {
    start(picture);
    const Rect whole{0, 0, picture.width(), picture.height()};
    Rect region = m_frames == 0 ? whole : RegionNotOfColour(picture, colour);
    if (region.isEmpty())
        region = {0, 0, 1, 1}; // nothing changed: one pixel of the colour, transparent
    return addFrame(picture, region, colour, false, interval);
}

TGIFImage GifAnimation::EndGifAnimation() {
    if (!m_started || m_frames == 0) throw Error("The animation has no frame");
    const int frames = m_frames;
    std::vector<std::uint8_t> bytes;
    try {
        m_work->finish();
        bytes = m_work->encoder.finish();
    } catch (...) {
        drop();
        m_started = false;
        throw;
    }
    drop();
    m_started = false;
    return TGIFImage(std::move(bytes), frames);
}

} // namespace tvx
