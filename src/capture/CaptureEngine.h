#pragma once

#include "core/image/Bitmap.h"
#include "capture/CaptureTarget.h"
#include "core/image/DrawCursor.h"
#include "core/Error.h"
#include "core/image/Geometry.h"
#include "core/image/ScaleImage.h"
#include "core/image/TFraction.h"
#include "platform/Desktop.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tvx {

// Whether the mouse cursor is drawn into a grab, and in which form (inverted while a mouse button
// is held and click notification is on).
enum class CursorDrawing { None, Normal, Inverted };

// What one photo is made of: where, at which capture scale, averaged or not, with the cursor or
// without.
struct PhotoOptions {
    CaptureTarget target;
    TFraction CaptureScale{1, 1};
    Smoothing smoothing = Smoothing::On;
    CursorDrawing cursor = CursorDrawing::None;
};

struct Photo {
    Bitmap picture; // scaled, unless scaling failed
    Rect area;      // the screen rectangle that was grabbed
    bool scaled = true;
};

// The target covers no pixel: a control point with no window under it, an empty rectangle.
class EmptyAreaError : public Error {
public:
    using Error::Error;
};

// Grabs, draws the cursor in, scales and saves pictures of the screen: everything a photo needs
// except the windows. The camera window calls the steps one by one (grabbing, then showing,
// then saving); `tvx shot` calls takePhoto and savePhoto. A video recorder uses targetRect once,
// then grab and ScaleImage for every frame. Keep one engine for a program's run: the screen
// connection and its shared memory stay open between grabs.
class CaptureEngine {
public:
    // The message shown when scaling fails; the photo then goes on unscaled.
    static constexpr const char* ScaleFailedText = "Can not scale image.";

    explicit CaptureEngine(std::unique_ptr<Desktop> desktop = Desktop::open());

    Desktop& desktop() { return *m_desktop; }

    // The screen rectangle the target stands for at this moment: the primary screen; the
    // rectangle; the window under the point; the around-mouse area at the cursor, pushed back
    // onto the primary screen. Empty when the target covers nothing.
    Rect targetRect(const CaptureTarget& target);
    // As targetRect, but an empty result throws EmptyAreaError saying why ("There is no window at
    // X, Y." for a control point), so every caller reports it alike.
    Rect targetArea(const CaptureTarget& target);

    // The screen pixels of the area (black where it lies off the screen), with the cursor drawn
    // in at its hot spot when asked. Throws EmptyAreaError for an empty area.
    Bitmap grab(const Rect& area, CursorDrawing cursor);

    // Grabs the target and applies the capture scale. A scale that leaves no pixel throws
    // AreaTooSmallError (nothing is to be saved); any other scaling failure keeps the picture
    // unscaled with `scaled` false, for the caller to show ScaleFailedText. `afterRow` runs after
    // each row of an averaging contraction.
    Photo takePhoto(const PhotoOptions& options, const RowCallback& afterRow = {});

    // Saves the picture as a 24-bit BMP file named directory + dateName + ".bmp" (the photo
    // directory and DateFileName() taken after the grab) and returns that path. An existing file
    // is never replaced: the name then gets " (2)", " (3)" ... before the extension. A file left
    // half-written by a failure is removed.
    static std::string savePhoto(const Bitmap& picture, const std::string& directory,
                                 const std::string& dateName);

private:
    std::unique_ptr<Desktop> m_desktop;
};

} // namespace tvx
