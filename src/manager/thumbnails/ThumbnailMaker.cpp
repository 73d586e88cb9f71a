#include "manager/thumbnails/ThumbnailMaker.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/image/BmpReader.h"
#include "manager/thumbnails/BoxShrinker.h"

#include <QFileInfo>
#include <QImage>

#include <vector>

namespace tvx::manager {

FileKind fileKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"bmp") return FileKind::Photo;
    if (suffix == u"boa") return FileKind::Video;
    if (suffix == u"wav") return FileKind::Sound;
    return FileKind::Other;
}

Bitmap photoThumbnail(Stream& bmp) {
    BmpRowReader rows(bmp);
    const Size source{rows.width(), rows.height()};
    BoxShrinker shrinker(source, thumbnailSize(source.width, source.height));
    std::vector<std::uint8_t> row(std::size_t(source.width) * Bitmap::BytesPerPixel);
    while (!rows.atEnd()) {
        const int y = rows.nextRow();
        rows.readRow(row.data());
        shrinker.addRow(y, row.data());
    }
    return shrinker.result();
}

Bitmap videoThumbnail(Stream& boa) {
    TBOA video;
    video.SetStream(&boa);
    video.OpenRead();
    // Frame 0 lies on the white starting picture; without frames that picture is what shows.
    video.ReadFrame();
    const Bitmap& frame = video.Bitmap();
    if (frame.isEmpty()) throw Error("The video has no picture");
    const Size source{frame.width(), frame.height()};
    BoxShrinker shrinker(source, thumbnailSize(source.width, source.height));
    shrinker.addPicture(frame);
    video.CloseRead();
    return shrinker.result();
}

QImage thumbnailImage(const Bitmap& thumbnail) {
    const QImage view(thumbnail.data(), thumbnail.width(), thumbnail.height(),
                      qsizetype(thumbnail.stride()), QImage::Format_BGR888);
    return view.convertToFormat(QImage::Format_RGB32);
}

} // namespace tvx::manager
