#pragma once

#include "capture/CaptureTarget.h"
#include "core/Error.h"
#include "core/image/Bitmap.h"
#include "core/image/DrawCursor.h"
#include "core/image/Geometry.h"
#include "core/image/ScaleImage.h"
#include "core/image/TFraction.h"
#include "platform/Desktop.h"

#include <memory>
#include <string>

namespace tvx {

// Whether the mouse cursor is drawn into a grab, and in which form (inverted while a mouse button
// is held and click notification is on).
enum class CursorDrawing { None, Normal, Inverted };

// The cursor rule of photos and video frames alike: drawn when the option says so, inverted while
// a mouse button is held and click notification is on.
CursorDrawing cursorDrawing(bool drawCursor, bool clickNotify, bool mouseButtonHeld);

// What one photo is made of: where, at which capture scale, averaged or not, with the cursor or
// without.
struct PhotoOptions {
    CaptureTarget target;
    TFraction CaptureScale{1, 1};
    Smoothing smoothing = Smoothing::On;
    CursorDrawing cursor = CursorDrawing::None;
};

// The target covers no pixel: a control point with no window under it, an empty rectangle.
class EmptyAreaError : public Error {
public:
    using Error::Error;
};

// The grab, or the picture the capture scale makes of it, would exceed the toolset's picture
// limit: refused before any pixel memory is taken.
class CaptureTooLargeError : public Error {
public:
    CaptureTooLargeError();
};

// What a capture of the target is for: a photo holds the primary screen, a recording the whole
// virtual desktop.
enum class CaptureKind { Photo, Recording };

// Grabs, draws the cursor in and saves pictures of the screen, and decides which rectangle a
// target stands for: the one place of that rule for photos, recordings and the large-area
// question. PhotoFlow takes photos with it; a recorder uses targetArea once, then
// checkPictureSize, grab and ScaleImage for every frame. Keep one engine for a program's run: the
// screen connection and its shared memory stay open between grabs.
class CaptureEngine {
public:
    // The message shown when scaling fails; the photo then goes on unscaled.
    static constexpr const char* ScaleFailedText = "Can not scale image.";

    explicit CaptureEngine(std::unique_ptr<Desktop> desktop = Desktop::open());

    Desktop& desktop() { return *m_desktop; }

    // The screen rectangle the target stands for at this moment: the primary screen for a photo
    // of the desktop, every monitor for a recording of it; the rectangle; the window under the
    // point; the around-mouse area at the cursor, pushed back onto the primary screen (a recording
    // follows the cursor, so this is only where it starts). Empty when the target covers nothing.
    // Throws CaptureTooLargeError for a rectangle or around-mouse size beyond the picture limit:
    // the settings file may hold anything.
    Rect targetRect(const CaptureTarget& target, CaptureKind kind = CaptureKind::Photo);
    // As targetRect, but an empty result throws EmptyAreaError saying why ("There is no window at
    // X, Y." for a control point), so every caller reports it alike.
    Rect targetArea(const CaptureTarget& target, CaptureKind kind = CaptureKind::Photo);

    // Refuses, before anything is grabbed, an area whose grab or scaled picture would exceed the
    // picture limit (CaptureTooLargeError) or whose scaled picture would have no pixel
    // (AreaTooSmallError: nothing would be saved).
    static void checkPictureSize(const Rect& area, const TFraction& scale, Smoothing smoothing);

    // The screen pixels of the area (black where it lies off the screen), with the cursor drawn
    // in at its hot spot when asked. Throws EmptyAreaError for an empty area and
    // CaptureTooLargeError for one beyond the picture limit.
    Bitmap grab(const Rect& area, CursorDrawing cursor);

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
