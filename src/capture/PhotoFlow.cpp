/*
 * Runs one photo from the wait to the save, calling the hooks in a fixed order: wait, beforeGrab,
 * grabbed, showPhoto, finished, beforeSave, saved. The three sizing errors raised while the area
 * is found and grabbed become a refusal through refuse. A scaling failure becomes a message, and
 * other exceptions pass to the caller.
 */
#include "capture/PhotoFlow.h"

#include "core/settings/DateFileName.h"
#include "export/PhotoExport.h"

namespace tvx {

std::string PhotoFlow::take(const PhotoJob& job) {
    const PhotoOptions& options = job.options;
    // A zero wait skips the hook entirely.
    if (job.waitMs > 0) m_hooks.wait(job.waitMs);
    m_hooks.beforeGrab();

    Bitmap picture;
    try {
        const Rect area = m_engine.targetArea(options.target);
        CaptureEngine::checkPictureSize(area, options.CaptureScale, options.smoothing);
        // A cursor that is off stays off; otherwise cursorDrawing decides, from clickNotify and
        // the held button, how it is drawn.
        const CursorDrawing cursor =
            options.cursor == CursorDrawing::None
                ? CursorDrawing::None
                : cursorDrawing(true, job.clickNotify, m_hooks.mouseButtonHeld());
        picture = m_engine.grab(area, cursor);
    } catch (const EmptyAreaError& error) {
        return refuse(error.what());
    } catch (const CaptureTooLargeError& error) {
        return refuse(error.what());
    } catch (const AreaTooSmallError& error) {
        return refuse(error.what());
    }
    m_hooks.grabbed();

    // Scaling runs after grabbed, so the windows may already be back while a large picture is
    // being scaled.
    try {
        ScaleImage(picture, options.CaptureScale, options.smoothing,
                   [this] { m_hooks.keepResponsive(); });
    } catch (const std::exception&) {
        // Out of memory for a large enlargement, say: the photo is kept as grabbed.
        m_hooks.message(CaptureEngine::ScaleFailedText);
    }
    m_hooks.showPhoto(picture);
    m_hooks.finished();
    m_hooks.beforeSave();

    std::string path = job.file;
    // An empty file name means a new dated file in job.directory.
    if (path.empty())
        // Named after the moment it is saved.
        path = CaptureEngine::savePhoto(picture, job.directory, DateFileName());
    else
        // The format the name's extension names; a bitmap for any other name.
        WritePhoto(PhotoFormatOfExtension(FileExtension(path)).value_or(PhotoFormat::Bitmap),
                   picture, path);
    m_hooks.saved(path);
    return path;
}

// finished comes before message, so the program is idle again while the reason is shown.
std::string PhotoFlow::refuse(const std::string& reason) {
    m_hooks.finished();
    m_hooks.message(reason);
    return {};
}

} // namespace tvx
