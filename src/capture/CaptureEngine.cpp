/*
 * Decides which screen rectangle a capture target stands for, checks picture sizes against the
 * picture limit, grabs screen pixels with the cursor drawn in, and saves photos as BMP files.
 * targetRect reads the owned Desktop's metrics, window list and cursor; targetArea turns an empty
 * result into an error; checkPictureSize and grab both refuse oversized areas before any Bitmap is
 * made, so pixel memory is never asked for beyond the limit. savePhoto writes a finished picture
 * to a new dated file.
 */
#include "capture/CaptureEngine.h"

#include "core/image/PictureLimit.h"
#include "core/io/FileStream.h"
#include "core/settings/DateFileName.h"
#include "core/settings/UserDirectories.h"
#include "export/BmpWriter.h"

#include <filesystem>

namespace tvx {

namespace {

// Formats a point as "X, Y", e.g. Point{150, 150} gives "150, 150", for the no-window message.
std::string pointText(Point p) {
    return std::to_string(p.X) + ", " + std::to_string(p.Y);
}

} // namespace

// The cursor is inverted only when a button is held and click notification is on: drawCursor true,
// clickNotify false, button held gives Normal.
CursorDrawing cursorDrawing(bool drawCursor, bool clickNotify, bool mouseButtonHeld) {
    if (!drawCursor) return CursorDrawing::None;
    return mouseButtonHeld && clickNotify ? CursorDrawing::Inverted : CursorDrawing::Normal;
}

CaptureTooLargeError::CaptureTooLargeError() : Error(PictureTooLargeText) {}

CaptureEngine::CaptureEngine(std::unique_ptr<Desktop> desktop) : m_desktop(std::move(desktop)) {}

Rect CaptureEngine::targetRect(const CaptureTarget& target, CaptureKind kind) {
    switch (target.type) {
    case CaptureType::Desktop:
        return kind == CaptureKind::Recording ? m_desktop->metrics().virtualDesktop()
                                              : m_desktop->metrics().primaryScreen();
    case CaptureType::Rectangle: {
        const Rect& r = target.CaptureRect;
        // Emptiness is tested before the limit, so an empty stored rectangle yields an empty
        // result (and EmptyAreaError upstream) rather than CaptureTooLargeError.
        if (r.isEmpty()) return {};
        if (!fitsPictureLimit(r.width(), r.height())) throw CaptureTooLargeError();
        return r;
    }
    case CaptureType::Control:
        // The window rectangle may be empty when no window lies under the point; targetArea
        // reports that case with the point.
        return m_desktop->windows().windowRectAt(target.CapturePoint);
    case CaptureType::AroundMouse: {
        const Point size = target.CaptureSize;
        if (size.X <= 0 || size.Y <= 0) return {};
        // Within the limit, the area's edges stay far from the ends of 32-bit coordinates.
        if (!fitsPictureLimit(size.X, size.Y)) throw CaptureTooLargeError();
        // Both kinds centre on the cursor within the primary screen, even for a recording whose
        // desktop rectangle spans every monitor.
        return aroundMouseRect(m_desktop->cursor().position(), size,
                               m_desktop->metrics().primaryScreen());
    }
    }
    // Reached only for a stored type value outside the four enumerators; the empty result then
    // becomes EmptyAreaError in targetArea.
    return {};
}

Rect CaptureEngine::targetArea(const CaptureTarget& target, CaptureKind kind) {
    const Rect area = targetRect(target, kind);
    if (area.isEmpty()) {
        if (target.type == CaptureType::Control)
            throw EmptyAreaError("There is no window at " + pointText(target.CapturePoint) + ".");
        throw EmptyAreaError("The capture area is empty.");
    }
    return area;
}

void CaptureEngine::checkPictureSize(const Rect& area, const TFraction& scale,
                                     Smoothing smoothing) {
    // Width and height are held in 64 bits so the scaled sizes below can be computed without int
    // overflow.
    const std::int64_t width = area.width(), height = area.height();
    if (!fitsPictureLimit(width, height)) throw CaptureTooLargeError();
    // An enlargement is measured in 64 bits: up to 10 X of a picture within the limit need not
    // fit ScaledSize's int sizes. (Larger scale terms are ScaledSize's to refuse.)
    constexpr std::int64_t LargestScaleTerm = 1 << 16;
    // Only enlargements with a positive denominator and a numerator up to 65536 are checked here;
    // e.g. a 1000 x 800 area at 3/2 is checked as 1500 x 1200.
    if (scale.Den > 0 && scale.Num > scale.Den && scale.Num <= LargestScaleTerm &&
        !fitsPictureLimit(roundHalfEven(width, scale.Num, scale.Den),
                          roundHalfEven(height, scale.Num, scale.Den)))
        throw CaptureTooLargeError();
    // The int casts come after the limit check has passed.
    const Size source{int(width), int(height)};
    if (ScaledSize(source, scale, smoothing).isEmpty()) throw AreaTooSmallError(source, scale);
}

Bitmap CaptureEngine::grab(const Rect& area, CursorDrawing cursor) {
    if (area.isEmpty()) throw EmptyAreaError("The capture area is empty.");
    if (!fitsPictureLimit(area.width(), area.height())) throw CaptureTooLargeError();
    // The limit is checked again here because grab may be called with any area, not only one that
    // went through checkPictureSize.
    Bitmap picture(int(area.width()), int(area.height()));
    m_desktop->screenCopy().copy(picture, area.topLeft());
    if (cursor != CursorDrawing::None) {
        const CursorImage image = m_desktop->cursor().image();
        // The cursor position is moved from screen to picture coordinates: a cursor at (500, 300)
        // in an area whose top-left is (400, 200) is drawn at (100, 100).
        const Point at{image.position.X - area.Left, image.position.Y - area.Top};
        DrawCursor(picture, at, image,
                   cursor == CursorDrawing::Inverted ? CursorForm::Inverted : CursorForm::Normal);
    }
    return picture;
}

std::string CaptureEngine::savePhoto(const Bitmap& picture, const std::string& directory,
                                     const std::string& dateName) {
    DateFiles created = CreateDateFiles(dateName, {{WithTrailingSeparator(directory), ".bmp"}});
    FileStream& file = created.files.front();
    // The path is copied before the write because `file` refers into created.files, which the
    // failure path clears.
    const std::string path = file.path();
    try {
        writeBmp(picture, file);
    } catch (...) {
        // The file objects are dropped before the path is removed; the removal's own error is
        // ignored so the write's exception is the one rethrown.
        created.files.clear();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
    return path;
}

} // namespace tvx
