#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace tvx::manager {

// The kind of files the browser lists, one kind at a time. The viewer and the properties window
// decide by it, not by a file's own extension.
enum class FileKind { Photo, Video, Sound };

// The kind of the browser's CurrentExt: ".bmp", ".boa" or ".wav" (lower case, as the browser
// keeps it); nothing for any other text.
std::optional<FileKind> FileKindOf(const QString& currentExt);

// What the browser hands to its viewer and properties window: CurrentDir, the kind of CurrentExt
// and the FileNames of SelectedTiles in the order they were selected, so that the first name is
// the first selected file.
struct FileSelection {
    QString directory; // the directory shown; a missing final "/" is supplied
    FileKind kind = FileKind::Photo;
    QStringList names; // without directory

    // directory + names[i]
    QString path(qsizetype i) const;
};

// A path as the system's file calls take it: in the file system's encoding.
std::string LocalPath(const QString& path);

} // namespace tvx::manager
