/*
 * Reads and writes thumbnails in the shared cache layout. Names come from the MD5 of the file's
 * URI. readMatching accepts a stored PNG only when its size fits and its URI, MTime and, where
 * present, Size keys match the source. find and findFailure apply it to the thumbnail and failure
 * paths. store and storeFailure both go through write, which makes the directory, stamps the keys
 * and Software, encodes the PNG in memory and replaces the file without a sync.
 */
#include "manager/thumbnails/ThumbnailCache.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"
#include "core/settings/EnsureDirectory.h"
#include "core/settings/UserDirectories.h"
#include "core/text/StandardOptions.h"
#include "manager/thumbnails/BoxShrinker.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

namespace tvx::manager {

namespace {

const QString UriKey = QStringLiteral("Thumb::URI");
const QString MTimeKey = QStringLiteral("Thumb::MTime");
const QString SizeKey = QStringLiteral("Thumb::Size");
const QString SoftwareKey = QStringLiteral("Software");
// Keys of one program go in its own "X-" namespace, which other readers ignore.
const QString MessageKey = QStringLiteral("X-Tarvex::Message");

constexpr mode_t ThumbnailMode = 0600;

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString software() {
    return QStringLiteral("Tarvex ") + QString::fromUtf8(ProgramVersion());
}

} // namespace

ThumbnailCache::ThumbnailCache(QString root) : m_root(std::move(root)) {
    // The trailing '/' lets paths be appended directly, and lets contains() compare whole
    // directory names.
    if (!m_root.isEmpty() && !m_root.endsWith(u'/')) m_root += u'/';
}

QString ThumbnailCache::defaultRoot() {
    const std::string cache = CacheHome();
    // With no cache home the root is empty, and the cache then keeps nothing.
    if (cache.empty()) return {};
    return QFile::decodeName(QByteArray::fromStdString(cache)) + QStringLiteral("thumbnails/");
}

QByteArray ThumbnailCache::fileUri(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QString ThumbnailCache::thumbnailName(const QByteArray& uri) {
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

QString ThumbnailCache::thumbnailPath(const QByteArray& uri) const {
    return m_root + QStringLiteral("normal/") + thumbnailName(uri);
}

QString ThumbnailCache::failurePath(const QByteArray& uri) const {
    return m_root + QStringLiteral("fail/tarvex-") + QString::fromUtf8(ProgramVersion()) + u'/' +
           thumbnailName(uri);
}

bool ThumbnailCache::contains(const QString& path) const {
    // Because root ends in '/', a sibling such as ".../thumbnailsX/a" is not taken for a path
    // inside it.
    return !m_root.isEmpty() && QFileInfo(path).absoluteFilePath().startsWith(m_root);
}

std::optional<QImage> ThumbnailCache::readMatching(const QString& path,
                                                   const ThumbnailSource& source,
                                                   int maxSide) const {
    if (m_root.isEmpty()) return std::nullopt;
    QImageReader reader(path, "png");
    // A thumbnail too large to be ours is passed over before its pixels are decoded. The keys are
    // taken from the decoded picture: the reader's own text() splits keys at their first ':',
    // which "Thumb::URI" has.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide) return std::nullopt;
    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    // The stored text is compared as UTF-8 bytes with the source URI, which is already encoded.
    if (picture.text(UriKey).toUtf8() != source.uri) return std::nullopt;
    // Compared as decimal text; e.g. an mtime of 12345 must be stored as "12345".
    if (picture.text(MTimeKey) != QString::number(source.mtime)) return std::nullopt;
    const QString storedSize = picture.text(SizeKey);
    // Only a Size key that is present and different rejects the thumbnail.
    if (!storedSize.isEmpty() && storedSize != QString::number(source.size)) return std::nullopt;
    return picture;
}

std::optional<QImage> ThumbnailCache::find(const ThumbnailSource& source) const {
    std::optional<QImage> picture = readMatching(thumbnailPath(source.uri), source, ThumbnailSide);
    // Converted so that callers always get RGB32, whatever format the PNG held.
    if (picture && picture->format() != QImage::Format_RGB32)
        *picture = picture->convertToFormat(QImage::Format_RGB32);
    return picture;
}

std::optional<QString> ThumbnailCache::findFailure(const ThumbnailSource& source) const {
    // A failure mark is a single pixel, so anything larger is passed over.
    const std::optional<QImage> mark = readMatching(failurePath(source.uri), source, 1);
    if (!mark) return std::nullopt;
    // An empty text when the mark holds no message.
    return mark->text(MessageKey);
}

void ThumbnailCache::write(const QString& directory, const QString& path, QImage picture,
                           const ThumbnailSource& source) const {
    if (m_root.isEmpty()) return;
    if (!MakeDirectoryPath(localPath(directory)))
        throw Error("Cannot create directory \"" + localPath(directory) + "\"");
    picture.setText(UriKey, QString::fromUtf8(source.uri));
    picture.setText(MTimeKey, QString::number(source.mtime));
    picture.setText(SizeKey, QString::number(source.size));
    picture.setText(SoftwareKey, software());
    // Encoded in memory first, so a picture that fails to encode leaves no file behind.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        throw Error("Cannot write file \"" + localPath(path) + "\". " +
                    writer.errorString().toStdString());
    // A thumbnail is made again whenever it is missing or unreadable, so it is not worth a wait
    // for the disk: syncing each one made a cold folder several times slower.
    ReplaceFile(localPath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())),
                ThumbnailMode, AtomicFile::Durability::Unsynced);
}

void ThumbnailCache::store(const ThumbnailSource& source, const QImage& thumbnail) const {
    // The "normal" directory is made, if it is missing, before the thumbnail is written.
    write(m_root + QStringLiteral("normal"), thumbnailPath(source.uri), thumbnail, source);
}

void ThumbnailCache::storeFailure(const ThumbnailSource& source, const QString& message) const {
    // A transparent 1 x 1 picture that carries only the message and the keys.
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    mark.setText(MessageKey, message);
    const QString path = failurePath(source.uri);
    // The directory is the mark's parent, so the program's own subdirectory under "fail" is made
    // as well.
    write(QFileInfo(path).path(), path, mark, source);
}

} // namespace tvx::manager
