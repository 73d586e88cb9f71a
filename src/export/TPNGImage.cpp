#include "TPNGImage.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"
#include "core/io/Stream.h"

#include <exception>
#include <string>

#include <png.h>

namespace tvx {

namespace {

// What libpng needs while it writes, owned outside the function that calls setjmp, so that a
// long jump out of the library skips no destructor.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Stream* out = nullptr;
    std::string message;
    // A stream error met inside a callback, passed on once libpng has been left.
    std::exception_ptr streamError;

    PngWrite() = default;
    PngWrite(const PngWrite&) = delete;
    PngWrite& operator=(const PngWrite&) = delete;
    ~PngWrite() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

PngWrite& owner(png_structp png) {
    return *static_cast<PngWrite*>(png_get_error_ptr(png));
}

[[noreturn]] void errorExit(png_structp png, png_const_charp message) {
    owner(png).message = message ? message : "";
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void writeData(png_structp png, png_bytep data, png_size_t length) {
    PngWrite& w = owner(png);
    try {
        w.out->writeBuffer(data, length);
        return;
    } catch (...) {
        w.streamError = std::current_exception();
    }
    png_error(png, "write failed");
}

void flushData(png_structp) {}

// The only function that calls setjmp; it holds no object with a destructor.
bool write(PngWrite& w, const Bitmap& picture, const TProgressEvent& progress) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w, writeData, flushData);
    png_set_IHDR(w.png, w.info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_set_bgr(w.png); // our rows as they are, no copy
    int lastPercent = -1;
    for (int y = 0; y < picture.height(); ++y) {
        png_write_row(w.png, picture.row(y));
        const int percent = int(std::int64_t(y + 1) * 100 / picture.height());
        if (progress && percent != lastPercent) {
            progress({TProgressStage::Running, percent, false, 0, 0, 0, 0, "Saving"});
            lastPercent = percent;
        }
    }
    png_write_end(w.png, w.info);
    return true;
}

} // namespace

void writePng(const Bitmap& picture, Stream& out, const TProgressEvent& progress) {
    if (picture.isEmpty()) throw Error("Cannot save an empty picture");
    PngWrite w;
    w.out = &out;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, errorExit, ignoreWarning);
    if (!w.png) throw Error("Out of memory");
    w.info = png_create_info_struct(w.png);
    if (!w.info) throw Error("Out of memory");
    if (progress) progress({TProgressStage::Starting, 0, false, 0, 0, 0, 0, "Starting"});
    if (!write(w, picture, progress)) {
        if (w.streamError) std::rethrow_exception(w.streamError);
        throw Error("PNG error: " + w.message);
    }
    if (progress) progress({TProgressStage::Ending, 100, false, 0, 0, 0, 0, "Ending"});
}

void TPNGImage::SaveToStream(Stream& stream) const {
    writePng(m_bitmap, stream, OnProgress);
}

void TPNGImage::SaveToFile(const std::string& path) const {
    ReplaceFile(path, [&](Stream& file) { SaveToStream(file); });
}

} // namespace tvx
