#include "TJPEGImage.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"
#include "core/io/Stream.h"

#include <csetjmp>
#include <cstdio>
#include <exception>
#include <vector>

#include <jpeglib.h>

// After jpeglib.h, which it needs.
#include <jerror.h>

namespace tvx {

namespace {

constexpr std::size_t OutputBlock = 64 * 1024;

// Everything libjpeg needs while it compresses, owned outside the function that calls setjmp,
// so that a long jump out of the library skips no destructor.
struct Compression {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX] = {};
    Stream* out = nullptr;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(OutputBlock);
    // A stream error met inside a callback, passed on once libjpeg has been left.
    std::exception_ptr streamError;
    bool created = false;

    Compression() = default;
    Compression(const Compression&) = delete;
    Compression& operator=(const Compression&) = delete;
    ~Compression() {
        if (created) jpeg_destroy_compress(&info);
    }
};

Compression& owner(j_common_ptr info) {
    return *static_cast<Compression*>(info->client_data);
}

[[noreturn]] void errorExit(j_common_ptr info) {
    Compression& c = owner(info);
    (*info->err->format_message)(info, c.message);
    std::longjmp(c.failed, 1);
}

// Warnings of a writer are about its own settings, never the user's data: not worth a word.
void silentMessage(j_common_ptr) {}

void initDestination(j_compress_ptr info) {
    Compression& c = owner(reinterpret_cast<j_common_ptr>(info));
    info->dest->next_output_byte = c.buffer.data();
    info->dest->free_in_buffer = c.buffer.size();
}

// Writes bytes to the stream; an error is kept for later and reported to libjpeg as a failure.
bool flush(Compression& c, std::size_t count) {
    try {
        c.out->writeBuffer(c.buffer.data(), count);
        return true;
    } catch (...) {
        c.streamError = std::current_exception();
    }
    return false;
}

boolean emptyOutputBuffer(j_compress_ptr info) {
    Compression& c = owner(reinterpret_cast<j_common_ptr>(info));
    if (!flush(c, c.buffer.size())) ERREXIT(info, JERR_FILE_WRITE);
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    Compression& c = owner(reinterpret_cast<j_common_ptr>(info));
    if (!flush(c, c.buffer.size() - info->dest->free_in_buffer)) ERREXIT(info, JERR_FILE_WRITE);
}

void report(const TProgressEvent& progress, TProgressStage stage, int percent,
            std::string_view message) {
    if (progress) progress({stage, percent, false, 0, 0, 0, 0, message});
}

// The only function that calls setjmp: it holds no object with a destructor, so the jump back
// from errorExit is well defined. Returns false after a libjpeg error.
bool compress(Compression& c, const Bitmap& picture, int quality, const TProgressEvent& progress) {
    if (setjmp(c.failed)) return false;
    jpeg_create_compress(&c.info);
    c.created = true;
    c.info.dest = &c.destination;
    c.info.image_width = JDIMENSION(picture.width());
    c.info.image_height = JDIMENSION(picture.height());
    c.info.input_components = 3;
    c.info.in_color_space = JCS_EXT_BGR; // our rows as they are, no copy
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE); // baseline tables
    jpeg_start_compress(&c.info, TRUE);
    int lastPercent = -1;
    while (c.info.next_scanline < c.info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.row(int(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
        const int percent = int(std::uint64_t(c.info.next_scanline) * 100 / c.info.image_height);
        if (percent != lastPercent) {
            report(progress, TProgressStage::Running, percent, "Saving");
            lastPercent = percent;
        }
    }
    jpeg_finish_compress(&c.info);
    return true;
}

} // namespace

void writeJpeg(const Bitmap& picture, Stream& out, int quality, const TProgressEvent& progress) {
    if (picture.isEmpty()) throw Error("Cannot save an empty picture");
    if (picture.width() > TJPEGImage::MaxSide || picture.height() > TJPEGImage::MaxSide)
        throw Error("Picture too large for a JPEG file");
    Compression c;
    c.out = &out;
    c.info.err = jpeg_std_error(&c.errors);
    c.errors.error_exit = errorExit;
    c.errors.output_message = silentMessage;
    c.info.client_data = &c;
    c.destination.init_destination = initDestination;
    c.destination.empty_output_buffer = emptyOutputBuffer;
    c.destination.term_destination = termDestination;
    report(progress, TProgressStage::Starting, 0, "Starting");
    if (!compress(c, picture, quality, progress)) {
        if (c.streamError) std::rethrow_exception(c.streamError);
        throw Error(std::string("JPEG error: ") + c.message);
    }
    report(progress, TProgressStage::Ending, 100, "Ending");
}

void TJPEGImage::SaveToStream(Stream& stream) const {
    writeJpeg(m_bitmap, stream, CompressionQuality, OnProgress);
}

void TJPEGImage::SaveToFile(const std::string& path) const {
    ReplaceFile(path, [&](Stream& file) { SaveToStream(file); });
}

} // namespace tvx
