#include "manager/thumbnails/ThumbnailMaker.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/image/BmpReader.h"
#include "core/io/Stream.h"
#include "manager/thumbnails/BoxShrinker.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstring>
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

namespace {

// A picture's runs arrived out of raster order: only the whole picture can tell what shows.
struct RunsOutOfOrder {};

// Puts a frame's runs, arriving in raster order, together into rows on the white starting
// picture and hands each finished row to the shrinker: one row is held, never the frame.
class FrameRows {
public:
    FrameRows(Size size, BoxShrinker& shrinker)
        : m_size(size), m_shrinker(shrinker),
          m_row(std::size_t(size.width) * Bitmap::BytesPerPixel, 0xFF) {}

    void put(std::uint64_t start, const std::uint8_t* pixels, std::size_t count) {
        // Our encoder writes a frame's runs in raster order without overlaps; a run that goes
        // back could overwrite pixels already handed on.
        if (start < m_next) throw RunsOutOfOrder();
        const std::uint64_t width = std::uint64_t(m_size.width);
        while (count != 0) {
            const int y = int(start / width);
            while (m_y < y)
                finishRow();
            const std::size_t x = std::size_t(start % width);
            const std::size_t n = std::min<std::size_t>(count, std::size_t(width) - x);
            std::memcpy(m_row.data() + x * 3, pixels, n * 3);
            start += n;
            pixels += n * 3;
            count -= n;
        }
        m_next = start;
    }
    // The rows no run reached stay white.
    void finish() {
        while (m_y < m_size.height)
            finishRow();
    }

private:
    void finishRow() {
        m_shrinker.addRow(m_y++, m_row.data());
        std::fill(m_row.begin(), m_row.end(), std::uint8_t(0xFF));
    }

    Size m_size;
    BoxShrinker& m_shrinker;
    std::vector<std::uint8_t> m_row;
    int m_y = 0;              // the row being put together
    std::uint64_t m_next = 0; // the raster index after the last pixel put
};

Size videoSize(const TBOA& video) {
    const Size size{video.Width(), video.Height()};
    if (size.isEmpty()) throw Error("The video has no picture");
    return size;
}

// Frame 0 shrunk run by run, for runs in raster order; throws RunsOutOfOrder otherwise.
Bitmap shrinkFirstFrameRuns(Stream& boa) {
    TBOA video;
    video.SetStream(&boa);
    video.OpenRead(TBOA::TBOAPicture::Skipped);
    const Size size = videoSize(video);
    BoxShrinker shrinker(size, thumbnailSize(size.width, size.height));
    FrameRows rows(size, shrinker);
    video.ReadFrameRuns([&](std::uint64_t start, const std::uint8_t* pixels, std::size_t count) {
        rows.put(start, pixels, count);
    });
    rows.finish();
    video.CloseRead();
    return shrinker.result();
}

// Frame 0 decoded whole, as the player does, then shrunk.
Bitmap shrinkFirstFrame(Stream& boa) {
    TBOA video;
    video.SetStream(&boa);
    video.OpenRead();
    const Size size = videoSize(video);
    // Without frames the white starting picture is what shows.
    video.ReadFrame();
    BoxShrinker shrinker(size, thumbnailSize(size.width, size.height));
    shrinker.addPicture(video.Bitmap());
    video.CloseRead();
    return shrinker.result();
}

} // namespace

Bitmap videoThumbnail(Stream& boa) {
    const std::int64_t start = boa.position();
    try {
        return shrinkFirstFrameRuns(boa);
    } catch (const RunsOutOfOrder&) {
        // Another writer's order: read again with the whole frame at hand.
    }
    boa.setPosition(start);
    return shrinkFirstFrame(boa);
}

QImage thumbnailImage(const Bitmap& thumbnail) {
    const QImage view(thumbnail.data(), thumbnail.width(), thumbnail.height(),
                      qsizetype(thumbnail.stride()), QImage::Format_BGR888);
    return view.convertToFormat(QImage::Format_RGB32);
}

} // namespace tvx::manager
