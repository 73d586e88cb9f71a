#pragma once

#include <QStringList>

#include <memory>

class QMimeData;

namespace tvx::manager {

// Files as the desktop's file managers take them from a drag or the clipboard: the "text/uri-list"
// of RFC 2483 (file URIs, each line ended by CR LF) and "x-special/gnome-copied-files", whose
// first line "copy" tells a paste to copy rather than move.
std::unique_ptr<QMimeData> FileListData(const QStringList& paths);

} // namespace tvx::manager
