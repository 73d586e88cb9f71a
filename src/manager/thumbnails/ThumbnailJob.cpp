#include "manager/thumbnails/ThumbnailJob.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"
#include "manager/thumbnails/ThumbnailCache.h"
#include "manager/thumbnails/ThumbnailMaker.h"

#include <QFile>

#include <new>
#include <sys/stat.h>

namespace tvx::manager {

namespace {

ThumbnailOutcome failed(QString message) {
    return {QImage(), std::move(message)};
}

QString text(const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
}

// The thumbnail of a photo or video open as file: from the cache, or made and stored.
ThumbnailOutcome fromFile(const ThumbnailCache& cache, const QString& path, FileKind kind,
                          FileStream& file) {
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0) throw Error("Cannot open file \"" + file.path() + "\"");
    const ThumbnailSource source{ThumbnailCache::fileUri(path), qint64(info.st_mtime),
                                 qint64(info.st_size)};
    if (std::optional<QImage> cached = cache.find(source)) return {*cached, {}};
    if (std::optional<QString> message = cache.findFailure(source)) return failed(*message);

    QImage picture;
    try {
        const Bitmap thumbnail =
            kind == FileKind::Photo ? photoThumbnail(file) : videoThumbnail(file);
        picture = thumbnailImage(thumbnail);
    } catch (const Error& e) {
        // The content is at fault: note it, so the file is not read again until it changes.
        try {
            cache.storeFailure(source, text(e));
        } catch (const Error&) {
        }
        return failed(text(e));
    }
    try {
        cache.store(source, picture);
    } catch (const Error&) {
        // A full or read-only cache: the picture is shown all the same and made again next time.
    }
    return {picture, {}};
}

} // namespace

ThumbnailOutcome produceThumbnail(const ThumbnailCache& cache, const QString& path) {
    const FileKind kind = fileKindOf(path);
    if (kind == FileKind::Sound) return failed(QStringLiteral("A sound file has no picture"));
    if (kind == FileKind::Other || cache.contains(path))
        return failed(QStringLiteral("No thumbnail for this kind of file"));
    const std::string name = QFile::encodeName(path).toStdString();
    try {
        std::optional<FileStream> file = OpenRegularFile(name);
        if (!file)
            return failed(QString::fromLocal8Bit("Cannot open file \"" + name +
                                                 "\". No such file or directory"));
        return fromFile(cache, path, kind, *file);
    } catch (const std::bad_alloc&) {
        return failed(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        return failed(text(e));
    }
}

} // namespace tvx::manager
