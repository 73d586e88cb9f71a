#pragma once

#include "core/formats/GraphicProgress.h"
#include "core/image/Bitmap.h"
#include "core/image/PictureLimit.h"

#include <cstdint>
#include <functional>

namespace tvx {

class Stream;

// An RPS ("Regular Pixels Image") picture: a 24-bit bitmap stored as the places where the colour
// changes while the pixels are walked in raster order.
//
// The data is a sequence of 12-byte records {x:i32, y:i32, colour:i32}, colour = red | green << 8
// | blue << 16. The first record is the header (width, height, colour of pixel (0, 0)); then one
// change point per pixel whose colour differs from the pixel before it in raster order (rows top
// to bottom, running on from the end of a row to the start of the next); then the trailer
// (width, height, colour of the last run), which matches no pixel. A one-colour picture is 24
// bytes. All integers are little-endian.
//
// Loading always holds one record read ahead. A change point the walk never reaches (outside the
// picture, or behind one already applied) is never applied, and the records after it are never
// used; records after the trailer are ignored. Records move in 64 KB blocks; after a load the
// stream is left just past the last record used, as if they had been read one by one.
class TRPSImage {
public:
    static constexpr std::size_t RecordSize = 12;

    TRPSImage() = default;

    int Width() const { return m_bitmap.width(); }
    int Height() const { return m_bitmap.height(); }
    bool Empty() const { return m_bitmap.isEmpty(); }
    // Changing the size keeps the pixels of the part both sizes share; new pixels are white.
    void SetWidth(int width);
    void SetHeight(int height);
    const tvx::Bitmap& Bitmap() const { return m_bitmap; }

    void Assign(const tvx::Bitmap& source);
    void Assign(const TRPSImage& source) { Assign(source.m_bitmap); }
    void AssignTo(tvx::Bitmap& destination) const { destination = m_bitmap; }

    // Throws ERPSError "Can not read data or data is invalid." when the records run out before
    // the trailer or the header is unusable (negative size, more than the pixel limit); errors of
    // the stream itself pass through. A failed load keeps the header's size and the pixels
    // filled so far.
    void LoadFromStream(Stream& stream);
    // Throws ERPSError "Can not write data." when the stream refuses bytes, and "Picture too
    // large" (before writing anything) for a size that LoadFromStream would refuse.
    void SaveToStream(Stream& stream) const;
    void ReadData(Stream& stream) { LoadFromStream(stream); }
    void WriteData(Stream& stream) const { SaveToStream(stream); }

    // Change points applied by the last load, or written by the last save.
    std::uint64_t ChangeCount() const { return m_changeCount; }

    // The largest picture, in pixels, that a load or a save accepts; the toolset's picture limit
    // unless lowered. A load refuses a larger header before anything is allocated.
    void SetMaxPixels(std::uint64_t maxPixels) { m_maxPixels = maxPixels; }

    // Stages and texts: Starting/"Starting" 0 %, Running/"Loading" or "Saving" after each row,
    // Ending/"Ending" 100 % with redraw.
    TProgressEvent OnProgress;
    std::function<void()> OnChange;

private:
    void progress(TProgressStage stage, int percent, bool redraw, std::string_view message) const;
    void changed();
    void resizeKeeping(int width, int height);

    tvx::Bitmap m_bitmap;
    std::uint64_t m_maxPixels = MaxPicturePixels;
    mutable std::uint64_t m_changeCount = 0;
};

} // namespace tvx
