#pragma once

#include "core/image/Bitmap.h"

#include <QImage>

#include <QString>

namespace tvx {
class Stream;
}

namespace tvx::manager {

// What the files manager shows of a file, by its extension in any case.
enum class FileKind {
    Photo, // ".bmp"
    Video, // ".boa"
    Sound, // ".wav": no picture; the manager shows its sound icon
    Other,
};
FileKind fileKindOf(const QString& path);

// The thumbnail of a photo: the bitmap's rows are averaged into the thumbnail as they are read,
// so only one row of the file is held at a time. Throws the bitmap reader's Error.
Bitmap photoThumbnail(Stream& bmp);

// The thumbnail of a video: its first frame, read as the first frame is played (open, one frame,
// close), so the stream is read only as far as that frame's data goes. The frame's runs are
// shrunk as they are read, one row at a time, so memory follows the thumbnail and one row, not
// the size the header claims; only a frame whose runs are out of raster order (our encoder never
// writes one) is read again whole, within the picture limit. A video without frames shows the
// white picture every video starts from. The stream must be able to seek back to where it
// stands. Throws TBOA's Error, and Error "The video has no picture" for a video of width or
// height 0.
Bitmap videoThumbnail(Stream& boa);

// The thumbnail of a photo or video as a picture for the window (QImage::Format_RGB32), at most
// ThumbnailSide pixels wide and high.
QImage thumbnailImage(const Bitmap& thumbnail);

} // namespace tvx::manager
