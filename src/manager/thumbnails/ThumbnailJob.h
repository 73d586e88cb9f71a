#pragma once

#include <QImage>
#include <QString>

namespace tvx::manager {

class ThumbnailCache;

// What became of one file's thumbnail: a picture, or the message why there is none.
struct ThumbnailOutcome {
    QImage picture; // null when failed
    QString message;
    bool ok() const { return !picture.isNull(); }
};

// Finds or makes the thumbnail of the file at path, the whole way a worker does it: the file is
// opened once, and the state it is in (modification time and size, taken from the open file)
// decides whether the cached thumbnail or the noted failure still holds. Otherwise the thumbnail
// is made and stored, or the failure is noted when the file's content is at fault (a file that
// cannot be opened is not noted: it may be readable next time). A cache that cannot be written
// costs only the saving. Never throws.
//
// A sound file fails with "A sound file has no picture"; a file of another kind with "No
// thumbnail for this kind of file". Neither touches the file or the cache.
ThumbnailOutcome produceThumbnail(const ThumbnailCache& cache, const QString& path);

} // namespace tvx::manager
