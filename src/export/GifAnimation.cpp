#include "GifAnimation.h"

#include "core/Error.h"

#include <algorithm>
#include <cstring>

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

void GifAnimation::BeginGifAnimation() {
    m_encoder.reset();
    m_previous = Bitmap();
    m_last = GifFrameImage();
    m_frames = 0;
    m_started = true;
}

void GifAnimation::start(const Bitmap& picture) {
    if (!m_started) throw Error("No GIF animation has been begun");
    if (m_encoder) {
        if (picture.width() != m_previous.width() || picture.height() != m_previous.height())
            throw Error("Every frame of an animation must have the size of the first");
        return;
    }
    if (picture.isEmpty()) throw Error("Cannot save an empty picture");
    m_encoder = std::make_unique<GifEncoder>(picture.width(), picture.height());
    m_previous = Bitmap(picture.width(), picture.height());
}

int GifAnimation::addFrame(const Bitmap& picture, const Rect& region,
                           const GifQuantizeOptions& options, std::int32_t interval,
                           bool transparent) {
    m_last = QuantizeForGif(picture, region, options);
    if (m_frames == 0) m_encoder->putLooping(0);
    const int transparentIndex =
        transparent ? FindUsedPaletteIndex(m_last, *options.keyColour) : -1;
    m_encoder->putGraphicControl(GifDelay(interval), transparentIndex);
    m_encoder->putImage(m_last, true);
    // What the decoder shows now: the region's pixels, except transparent ones.
    const std::size_t width = std::size_t(region.width());
    for (int y = region.Top; y < region.Bottom; ++y) {
        const std::uint8_t* source = picture.pixel(region.Left, y);
        std::uint8_t* target = m_previous.pixel(region.Left, y);
        if (transparentIndex < 0) {
            std::memcpy(target, source, width * 3);
            continue;
        }
        const std::uint8_t* index = &m_last.Indices[std::size_t(y - region.Top) * width];
        for (std::size_t x = 0; x < width; ++x)
            if (index[x] != transparentIndex) std::memcpy(target + 3 * x, source + 3 * x, 3);
    }
    return m_frames++;
}

int GifAnimation::AddGifFrame(const Bitmap& picture, std::int32_t interval) {
    start(picture);
    const Rect whole{0, 0, picture.width(), picture.height()};
    Rect region = m_frames == 0 ? whole : ChangedRegion(m_previous, picture);
    if (region.isEmpty())
        region = {0, 0, 1, 1}; // a frame must hold a pixel: one that stays as it is
    return addFrame(picture, region, {GifDithering::FloydSteinberg, m_speed, {}}, interval, false);
}

int GifAnimation::AddGifFrameTransparent(const Bitmap& picture, TColor colour,
                                         std::int32_t interval) {
    start(picture);
    const Rect whole{0, 0, picture.width(), picture.height()};
    Rect region = m_frames == 0 ? whole : RegionNotOfColour(picture, colour);
    if (region.isEmpty())
        region = {0, 0, 1, 1}; // nothing changed: one pixel of the colour, transparent
    return addFrame(picture, region, {GifDithering::FloydSteinberg, m_speed, colour}, interval,
                    true);
}

TGIFImage GifAnimation::EndGifAnimation() {
    if (!m_started || m_frames == 0) throw Error("The animation has no frame");
    const int frames = m_frames;
    std::vector<std::uint8_t> bytes = m_encoder->finish();
    m_encoder.reset();
    m_previous = Bitmap();
    m_last = GifFrameImage();
    m_frames = 0;
    m_started = false;
    return TGIFImage(std::move(bytes), frames);
}

} // namespace tvx
