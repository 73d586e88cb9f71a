/*
 * Moves pictures between the program and the clipboard. Writing puts a plain image and serialised
 * RPS bytes into one QMimeData. Reading prefers the RPS bytes and falls back to any image.
 */
#include "ClipboardPicture.h"

#include "BitmapImage.h"

#include "core/formats/ERPSError.h"
#include "core/io/MemoryStream.h"
#include "core/formats/TRPSImage.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace tvx {

void PutPictureOnClipboard(QClipboard& clipboard, const Bitmap& picture) {
    if (picture.isEmpty()) return;
    TRPSImage rps;
    rps.Assign(picture);
    MemoryStream stream;
    // The RPS form is serialised into memory so that its bytes can sit beside the image in the
    // same mime data.
    rps.SaveToStream(stream);
    const auto& bytes = stream.bytes();

    auto* data = new QMimeData;
    data->setImageData(imageOfBitmap(picture));
    data->setData(QString::fromLatin1(RpsClipboardFormat),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    clipboard.setMimeData(data); // the clipboard owns the data from here
    // Another program holding on to the clipboard shows as data that is not ours.
    const QMimeData* now = clipboard.mimeData();
    // Reading the clipboard back at once shows whether the write took.
    if (!now || !now->hasFormat(QString::fromLatin1(RpsClipboardFormat)))
        throw ERPSError(ERPSError::ClipboardStoreFailed);
}

Bitmap PictureFromClipboard(const QMimeData& data) {
    const QString rpsFormat = QString::fromLatin1(RpsClipboardFormat);
    if (data.hasFormat(rpsFormat)) {
        const QByteArray bytes = data.data(rpsFormat);
        // The stream reads the QByteArray in place; the picture is taken out before bytes goes out
        // of scope.
        ConstMemoryStream stream(bytes.constData(), std::size_t(bytes.size()));
        TRPSImage rps;
        rps.LoadFromStream(stream);
        return rps.Bitmap();
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        // A null image falls through to the unsupported-format error.
        if (!image.isNull()) return bitmapOfImage(image);
    }
    throw ERPSError(ERPSError::UnsupportedClipboardFormat);
}

} // namespace tvx
