#pragma once

#include "GifColours.h"

#include "core/image/Bitmap.h"
#include "core/image/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tvx {

// A picture as a GIF image holds it: a palette of at most 256 colours and one index a pixel,
// rows top to bottom, placed at Left, Top on the animation's screen.
struct GifFrameImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Palette;
    std::vector<std::uint8_t> Indices;
    // The entry of the pixels kept out of the colour reduction (see GifQuantizeOptions); -1
    // when there were none.
    int SeparateIndex = -1;
};

enum class GifDithering { None, FloydSteinberg };

struct GifQuantizeOptions {
    GifDithering dithering = GifDithering::None;
    // libimagequant's speed, 1 (best palette) to 10 (fastest).
    int speed = 4;
    // Pixels of exactly this colour are kept out of the colour reduction: they all share one
    // palette entry of exactly this colour that no other pixel uses, and no dithering error
    // spreads from or into them.
    std::optional<TColor> keyColour;
    // Pixels equal to the pixel at the same place in this picture (of the same size) are kept
    // out the same way; their entry's colour is that of the first of them.
    const Bitmap* unchangedFrom = nullptr;
};

// Reduces the part of the picture inside region (which must lie within it) to an optimal
// palette of at most 256 colours computed from those pixels alone. A part with 256 colours or
// fewer keeps them all exactly.
GifFrameImage QuantizeForGif(const Bitmap& picture, const Rect& region,
                             const GifQuantizeOptions& options);

} // namespace tvx
