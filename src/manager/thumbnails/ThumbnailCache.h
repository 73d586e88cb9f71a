#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace tvx::manager {

// The file a thumbnail stands for, as the shared thumbnail cache identifies it.
struct ThumbnailSource {
    QByteArray uri;   // "file://" + the absolute path, escaped as a URI
    qint64 mtime = 0; // the file's modification time in whole seconds (stat's st_mtime)
    qint64 size = 0;  // the file's size in bytes
};

// The thumbnail cache that file managers of the desktop share (the freedesktop.org thumbnail
// managing standard): ROOT/normal/MD5.png holds a picture of at most 128 x 128 pixels, where MD5
// is the lower-case hex MD5 of the file's URI, and the PNG's text keys "Thumb::URI" and
// "Thumb::MTime" say which file, as it was when, the picture shows. A thumbnail is used only when
// both still match (and "Thumb::Size" too, when it is there), so a changed file gets a new one.
// A file that cannot be thumbnailed is noted in ROOT/fail/tarvex-VERSION/MD5.png, a 1 x 1 PNG
// with the same keys, so that it is not tried again at every start until it changes.
//
// Files are written whole under a temporary name in their directory and renamed into place, so
// another program never reads half a thumbnail; directories are made private (0700) and files
// readable by the user only (0600), since thumbnails show what the user's files hold.
//
// Thread-safe: it holds no state beyond its directory names, and every file is replaced whole.
class ThumbnailCache {
public:
    // The cache under root (the "thumbnails" directory itself); an empty root keeps nothing.
    explicit ThumbnailCache(QString root);
    // $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails when that is unset or not absolute.
    static QString defaultRoot();

    // The file's URI: "file://" and the absolute path with every byte outside the unreserved
    // characters and "/" written as %XX of its UTF-8 form.
    static QByteArray fileUri(const QString& path);
    // The name of the file's thumbnail: the lower-case hex MD5 of the URI + ".png".
    static QString thumbnailName(const QByteArray& uri);

    const QString& root() const { return m_root; }
    QString thumbnailPath(const QByteArray& uri) const;
    QString failurePath(const QByteArray& uri) const;
    // Whether the path lies inside the cache (thumbnails are never made of thumbnails).
    bool contains(const QString& path) const;

    // The stored thumbnail when it belongs to this very state of the file; nothing otherwise.
    std::optional<QImage> find(const ThumbnailSource& source) const;
    // Stores the thumbnail, replacing an older one. Throws Error when it cannot be written.
    void store(const ThumbnailSource& source, const QImage& thumbnail) const;

    // The failure noted for this state of the file: the message it gave then.
    std::optional<QString> findFailure(const ThumbnailSource& source) const;
    // Notes that this state of the file cannot be thumbnailed. Throws Error when it cannot be
    // written.
    void storeFailure(const ThumbnailSource& source, const QString& message) const;

private:
    // Reads the PNG at path when its keys match the source and its size fits maxSide.
    std::optional<QImage> readMatching(const QString& path, const ThumbnailSource& source,
                                       int maxSide) const;
    void write(const QString& directory, const QString& path, QImage picture,
               const ThumbnailSource& source) const;

    QString m_root; // ends in "/" unless empty
};

} // namespace tvx::manager
