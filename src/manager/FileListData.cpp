#include "FileListData.h"

#include <QMimeData>
#include <QUrl>

namespace tvx::manager {

std::unique_ptr<QMimeData> FileListData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    QByteArray copied("copy");
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        urls.append(url);
        copied.append('\n').append(url.toEncoded());
    }
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    return data;
}

} // namespace tvx::manager
