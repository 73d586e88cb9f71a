#pragma once

#include "core/Error.h"
#include "core/image/Bitmap.h"
#include "core/image/Geometry.h"
#include "core/image/TFraction.h"

#include <cstdint>
#include <functional>

namespace tvx {

// Whether contractions average blocks of pixels ("Smooth Contraction") or drop pixels.
enum class Smoothing { Off, On };

// The row-wise code that runs in the program, or the plain per-pixel code that states the rules
// directly and is kept to check the fast one against.
enum class ScaleCode { Optimised, Reference };

// The scale would leave no pixel: the area is narrower or lower than the contraction needs.
// Nothing is saved then; the picture is left as it was.
class AreaTooSmallError : public Error {
public:
    AreaTooSmallError(Size area, const TFraction& scale);
};

// Called after each finished target row of an averaging contraction, so that a program can keep
// its window responsive while a large desktop is contracted.
using RowCallback = std::function<void()>;

// Round(x * num / den) with a half going to the even neighbour, computed exactly on integers.
std::int64_t roundHalfEven(std::int64_t x, std::int64_t num, std::int64_t den);

// The size ScaleImage gives a picture of the given size at the scale (Num, Den > 0): W div n x
// H div n for an averaging contraction by 1/n, else Round(W x s) x Round(H x s).
Size ScaledSize(Size source, const TFraction& scale, Smoothing smoothing);

// Replaces the picture by its version at the scale. Enlargements, and contractions with
// smoothing off, repeat or drop pixels (nearest source pixel, no mixing). Contractions to 1/n with
// smoothing on average n x n blocks with truncated integer means; source columns and rows beyond
// the last whole block are not used. A scale of exactly 1, or 1/1 smoothed, changes nothing.
// Throws AreaTooSmallError (picture unchanged) when the result would have no pixel, Error for a
// scale that is not positive. Records the program's ScaleImage step.
void ScaleImage(Bitmap& picture, const TFraction& scale, Smoothing smoothing,
                const RowCallback& afterRow = {}, ScaleCode code = ScaleCode::Optimised);

} // namespace tvx
