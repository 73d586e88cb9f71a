#include "core/image/DrawCursor.h"

#include "core/text/StepTrace.h"

#include <algorithm>

namespace tvx {

namespace {

// dst' = src + dst x (255 - alpha) / 255, rounded, for a colour already multiplied by alpha.
// Data that is not really premultiplied (a colour above its alpha) is clamped, not wrapped.
std::uint8_t over(unsigned source, unsigned destination, unsigned alpha) {
    return std::uint8_t(std::min(255u, source + (destination * (255 - alpha) + 127) / 255));
}

constexpr std::uint8_t Lime[3] = {0x00, 0xFF, 0x00};    // blue, green, red
constexpr std::uint8_t Fuchsia[3] = {0xFF, 0x00, 0xFF}; // what lime becomes when inverted

} // namespace

void DrawCursor(Bitmap& picture, Point at, const CursorImage& cursor, CursorForm form) {
    RecordSharedStep(SharedSteps().drawCursor);
    const std::size_t count = std::size_t(cursor.width) * std::size_t(cursor.height);
    if (cursor.isEmpty() || cursor.argb.size() < count) return;
    // A pointer that a program hid is a blank image; its colour bits behind alpha 0 are not
    // premultiplied and would show when blended, so nothing at all is drawn.
    const auto end = cursor.argb.begin() + std::ptrdiff_t(count);
    if (std::all_of(cursor.argb.begin(), end, [](std::uint32_t p) { return p >> 24 == 0; })) return;
    // The cursor's top-left on the picture, and the part of it that lands on the picture.
    const long long left = static_cast<long long>(at.X) - cursor.hotSpot.X;
    const long long top = static_cast<long long>(at.Y) - cursor.hotSpot.Y;
    const long long firstX = std::max(0LL, -left);
    const long long firstY = std::max(0LL, -top);
    const long long endX = std::min<long long>(cursor.width, picture.width() - left);
    const long long endY = std::min<long long>(cursor.height, picture.height() - top);
    for (long long cy = firstY; cy < endY; ++cy) {
        const std::uint32_t* in = cursor.argb.data() + cy * cursor.width;
        std::uint8_t* out = picture.pixel(int(left + firstX), int(top + cy));
        for (long long cx = firstX; cx < endX; ++cx, out += 3) {
            const std::uint32_t p = in[cx];
            const unsigned alpha = p >> 24;
            const unsigned channel[3] = {p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF};
            if (form == CursorForm::Normal) {
                if (alpha == 0 && (p & 0xFFFFFF) == 0) continue;
                for (int i = 0; i < 3; ++i)
                    out[i] = over(channel[i], out[i], alpha);
                continue;
            }
            std::uint8_t inverted[3];
            for (int i = 0; i < 3; ++i)
                inverted[i] = std::uint8_t(255 - over(channel[i], Lime[i], alpha));
            if (std::equal(inverted, inverted + 3, Fuchsia)) continue;
            std::copy(inverted, inverted + 3, out);
        }
    }
}

} // namespace tvx
