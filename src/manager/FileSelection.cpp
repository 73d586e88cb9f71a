/*
 * Maps the browser's extension to a file kind, joins a selection's directory and a name into a
 * path, and encodes a path in the file system's encoding.
 */
#include "manager/FileSelection.h"

#include <QFile>

namespace tvx::manager {

std::optional<FileKind> FileKindOf(const QString& currentExt) {
    if (currentExt == QLatin1String(".bmp")) return FileKind::Photo;
    if (currentExt == QLatin1String(".boa")) return FileKind::Video;
    if (currentExt == QLatin1String(".wav")) return FileKind::Sound;
    return std::nullopt;
}

QString FileSelection::path(qsizetype i) const {
    // An empty directory gives the bare name; "/a" and "/a/" with "x.bmp" both give "/a/x.bmp".
    if (directory.isEmpty() || directory.endsWith(QLatin1Char('/'))) return directory + names.at(i);
    return directory + QLatin1Char('/') + names.at(i);
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace tvx::manager
