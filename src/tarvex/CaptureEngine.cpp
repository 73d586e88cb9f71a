/*
 * Works out the screen area of a capture target, copies it from the desktop with the pointer drawn
 * in if asked, scales it, and saves bitmaps as BMP files under names not yet taken. takePhoto
 * chains targetRect, grab and ScaleImage; savePhoto stands apart and takes any bitmap. Every
 * access to the screen, windows and pointer goes through the Desktop object the engine owns from
 * construction.
 */
#include "CaptureEngine.h"

#include "core/FileStream.h"
#include "export/BmpWriter.h"

#include <filesystem>
#include <new>

namespace tvx {

namespace {

// The point as "x, y", for error texts.
std::string pointText(Point p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

// Rectangles and sizes come from stored settings and may hold anything; areas whose edges do not
// fit an int are refused before any arithmetic on them.
bool fitsScreenArithmetic(long long left, long long top, long long width, long long height) {
    // With every edge between -2^30 and 2^30, sums and differences of edges stay within an int.
    constexpr long long Limit = 1LL << 30;
    return left > -Limit && top > -Limit && width < Limit && height < Limit &&
           left + width < Limit && top + height < Limit;
}

} // namespace

CaptureEngine::CaptureEngine(std::unique_ptr<Desktop> desktop) : m_desktop(std::move(desktop)) {}

Rect CaptureEngine::targetRect(const CaptureTarget& target) {
    switch (target.type) {
    case CaptureType::Desktop:
        return m_desktop->metrics().primaryScreen();
    case CaptureType::Rectangle: {
        const Rect& r = target.captureRect;
        // Adding 0LL widens before subtracting, so right minus left cannot overflow an int: left
        // -2^31 and right 2^31-1 give a width near 2^32, which is refused.
        if (!fitsScreenArithmetic(r.left, r.top, 0LL + r.right - r.left, 0LL + r.bottom - r.top))
            return {};
        return r.isEmpty() ? Rect{} : r;
    }
    case CaptureType::Control:
        // May give an empty rectangle when no window is at the point; takePhoto reports that case
        // by name.
        return m_desktop->windows().windowRectAt(target.capturePoint);
    case CaptureType::AroundMouse: {
        const Size size = target.captureSize;
        // An empty or oversized size gives an empty area, which grab then refuses.
        if (size.isEmpty() || !fitsScreenArithmetic(0, 0, size.width, size.height))
            return {};
        return aroundMouseRect(m_desktop->cursor().position(), size,
                               m_desktop->metrics().primaryScreen());
    }
    }
    // A type value outside the enumeration gives an empty area.
    return {};
}

Bitmap CaptureEngine::grab(const Rect& area, CursorDrawing cursor) {
    if (area.isEmpty())
        throw EmptyAreaError("The capture area is empty.");
    Bitmap picture(area.width(), area.height());
    m_desktop->screenCopy().copy(picture, area.topLeft());
    if (cursor != CursorDrawing::None) {
        const CursorImage image = m_desktop->cursor().image();
        // The pointer is placed in picture coordinates: pointer at (500, 300) over an area at
        // (400, 200) is drawn at (100, 100).
        const Point at{image.position.x - area.left, image.position.y - area.top};
        DrawCursor(picture, at, image,
                   cursor == CursorDrawing::Inverted ? CursorForm::Inverted : CursorForm::Normal);
    }
    return picture;
}

Photo CaptureEngine::takePhoto(const PhotoOptions& options, const RowCallback& afterRow) {
    Photo photo;
    photo.area = targetRect(options.target);
    if (photo.area.isEmpty() && options.target.type == CaptureType::Control)
        throw EmptyAreaError("There is no window at " + pointText(options.target.capturePoint) +
                             ".");
    photo.picture = grab(photo.area, options.cursor);
    try {
        // AreaTooSmallError reaches the caller; any other standard exception keeps the photo
        // unscaled.
        ScaleImage(photo.picture, options.scaleNum, options.scaleDen, options.smoothing, afterRow);
    } catch (const AreaTooSmallError&) {
        throw;
    } catch (const std::exception&) {
        // Out of memory for a large enlargement, say: the photo is kept as grabbed.
        photo.scaled = false;
    }
    return photo;
}

std::string CaptureEngine::savePhoto(const Bitmap& picture, const std::string& directory,
                                     const std::string& name) {
    std::string base = directory;
    if (!base.empty() && base.back() != '/')
        base += '/';
    base += name;
    // Tries "name.bmp", then "name (2).bmp", "name (3).bmp" and so on, until one is created.
    for (int copy = 1;; ++copy) {
        const std::string path =
            copy == 1 ? base + ".bmp" : base + " (" + std::to_string(copy) + ").bmp";
        if (std::filesystem::exists(path))
            continue;
        std::unique_ptr<FileStream> file;
        try {
            // Exclusive creation fails if the file has appeared since the exists check, rather
            // than overwriting it.
            file = std::make_unique<FileStream>(path, FileStream::Mode::CreateExclusive);
        } catch (const Error&) {
            if (std::filesystem::exists(path))
                continue; // taken by another capture in the meantime
            throw;
        }
        try {
            writeBmp(picture, *file);
        } catch (...) {
            // The file is closed before its partial copy is removed; the removal's own error is
            // ignored so the original exception is the one thrown.
            file.reset();
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            throw;
        }
        return path;
    }
}

} // namespace tvx
