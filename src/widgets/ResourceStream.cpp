#include "ResourceStream.h"

#include "core/Error.h"

#include <QFileInfo>
#include <QResource>

namespace tvx {

namespace {

QByteArray resourceBytes(const QString& root, const QString& type, const QString& name) {
    // Only compiled-in resources: a root that is not a resource path would turn the name into a
    // file on disk.
    if (root.startsWith(QLatin1Char(':')) && !name.isEmpty()) {
        const QString path = root + QLatin1Char('/') + type.toLower() + QLatin1Char('/') + name;
        // For an uncompressed resource this wraps the bytes in place, without copying.
        if (QFileInfo(path).isFile()) return QResource(path).uncompressedData();
    }
    throw Error("Resource " + name.toStdString() + " not found");
}

} // namespace

ResourceStream::ResourceStream(const QString& root, const QString& type, const QString& name)
    : m_bytes(resourceBytes(root, type, name)),
      m_view(m_bytes.constData(), std::size_t(m_bytes.size())) {}

} // namespace tvx
