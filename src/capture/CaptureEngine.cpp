#include "capture/CaptureEngine.h"

#include "core/settings/DateFileName.h"
#include "core/io/FileStream.h"
#include "core/settings/UserDirectories.h"
#include "export/BmpWriter.h"

#include <filesystem>

namespace tvx {

namespace {

std::string pointText(Point p) { return std::to_string(p.X) + ", " + std::to_string(p.Y); }

// Rectangles and sizes come from stored settings and may hold anything; areas whose edges do not
// fit an int are refused before any arithmetic on them.
bool fitsScreenArithmetic(std::int64_t left, std::int64_t top, std::int64_t width,
                          std::int64_t height) {
    constexpr std::int64_t Limit = std::int64_t(1) << 30;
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
        const Rect& r = target.CaptureRect;
        if (r.isEmpty() || !fitsScreenArithmetic(r.Left, r.Top, r.width(), r.height()))
            return {};
        return r;
    }
    case CaptureType::Control:
        return m_desktop->windows().windowRectAt(target.CapturePoint);
    case CaptureType::AroundMouse: {
        const Point size = target.CaptureSize;
        if (size.X <= 0 || size.Y <= 0 || !fitsScreenArithmetic(0, 0, size.X, size.Y))
            return {};
        return aroundMouseRect(m_desktop->cursor().position(), size,
                               m_desktop->metrics().primaryScreen());
    }
    }
    return {};
}

Rect CaptureEngine::targetArea(const CaptureTarget& target) {
    const Rect area = targetRect(target);
    if (area.isEmpty() && target.type == CaptureType::Control)
        throw EmptyAreaError("There is no window at " + pointText(target.CapturePoint) + ".");
    return area;
}

Bitmap CaptureEngine::grab(const Rect& area, CursorDrawing cursor) {
    if (area.isEmpty())
        throw EmptyAreaError("The capture area is empty.");
    if (!fitsScreenArithmetic(area.Left, area.Top, area.width(), area.height()))
        throw Error("The capture area is too large.");
    Bitmap picture(int(area.width()), int(area.height()));
    m_desktop->screenCopy().copy(picture, area.topLeft());
    if (cursor != CursorDrawing::None) {
        const CursorImage image = m_desktop->cursor().image();
        const Point at{image.position.X - area.Left, image.position.Y - area.Top};
        DrawCursor(picture, at, image,
                   cursor == CursorDrawing::Inverted ? CursorForm::Inverted : CursorForm::Normal);
    }
    return picture;
}

Photo CaptureEngine::takePhoto(const PhotoOptions& options, const RowCallback& afterRow) {
    Photo photo;
    photo.area = targetArea(options.target);
    photo.picture = grab(photo.area, options.cursor);
    try {
        ScaleImage(photo.picture, options.CaptureScale, options.smoothing, afterRow);
    } catch (const AreaTooSmallError&) {
        throw;
    } catch (const std::exception&) {
        // Out of memory for a large enlargement, say: the photo is kept as grabbed.
        photo.scaled = false;
    }
    return photo;
}

std::string CaptureEngine::savePhoto(const Bitmap& picture, const std::string& directory,
                                     const std::string& dateName) {
    DateFiles created = CreateDateFiles(dateName, {{WithTrailingSeparator(directory), ".bmp"}});
    FileStream& file = created.files.front();
    const std::string path = file.path();
    try {
        writeBmp(picture, file);
    } catch (...) {
        created.files.clear();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
    return path;
}

} // namespace tvx
