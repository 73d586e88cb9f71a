/*
 * Saves a picture as a single-frame GIF: the whole picture is quantized without dithering at speed
 * 4 with no colour kept out, encoded with that palette, and the bytes are written to the stream in
 * one piece. TGIFImage keeps a copy of its source and writes it through writeGif unless it holds
 * already-encoded bytes.
 */
#include "TGIFImage.h"

#include "GifEncoder.h"
#include "GifQuantizer.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"
#include "core/io/Stream.h"

namespace tvx {

namespace {

void report(const TProgressEvent& progress, TProgressStage stage, int percent,
            std::string_view message) {
    if (progress) progress({stage, percent, false, 0, 0, 0, 0, message});
}

} // namespace

void writeGif(const Bitmap& picture, Stream& out, const TProgressEvent& progress) {
    if (picture.isEmpty()) throw Error("Cannot save an empty picture");
    // GIF stores width and height in 16 bits, so 65535 is the largest either can be.
    if (picture.width() > 65535 || picture.height() > 65535)
        throw Error("Picture too large for a GIF file");
    report(progress, TProgressStage::Starting, 0, "Starting");
    const GifFrameImage image = QuantizeForGif(
        picture, Rect{0, 0, picture.width(), picture.height()}, {GifDithering::None, 4, {}});
    report(progress, TProgressStage::Running, 50, "Saving");
    GifEncoder encoder(picture.width(), picture.height(), &image.Palette);
    encoder.putImage(image, false);
    const std::vector<std::uint8_t> bytes = encoder.finish();
    out.writeBuffer(bytes.data(), bytes.size());
    report(progress, TProgressStage::Ending, 100, "Ending");
}

void TGIFImage::Assign(const Bitmap& source) {
    m_bitmap = source;
    // Dropping any held encoded bytes makes the new picture the one that is saved.
    m_encoded.clear();
    m_frameCount = 1;
}

void TGIFImage::SaveToStream(Stream& stream) const {
    // With no encoded bytes, the copied picture is encoded now, reporting to OnProgress.
    if (m_encoded.empty()) {
        writeGif(m_bitmap, stream, OnProgress);
        return;
    }
    stream.writeBuffer(m_encoded.data(), m_encoded.size());
}

void TGIFImage::SaveToFile(const std::string& path) const {
    ReplaceFile(path, [&](Stream& file) { SaveToStream(file); });
}

} // namespace tvx
