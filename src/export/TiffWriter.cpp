#include "TiffWriter.h"

#include "core/Error.h"
#include "core/io/AtomicFile.h"
#include "core/io/LittleEndian.h"
#include "core/io/MemoryStream.h"
#include "core/text/StandardOptions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

namespace tvx {

namespace {

// The resolution of exported photos, 87.7 dots per inch, as the exact fraction 877/10.
constexpr std::uint32_t ResolutionNumerator = 877;
constexpr std::uint32_t ResolutionDenominator = 10;

// libtiff writes into memory first: it seeks back to finish its directory, and the whole file
// then goes to the target in one piece (a pipe cannot seek).
struct Target {
    MemoryStream bytes;
    std::string error;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    return tmsize_t(static_cast<Target*>(handle)->bytes.read(buffer, std::size_t(size)));
}
tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size) {
    return tmsize_t(static_cast<Target*>(handle)->bytes.write(buffer, std::size_t(size)));
}
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto& bytes = static_cast<Target*>(handle)->bytes;
    const SeekOrigin origin = whence == SEEK_SET   ? SeekOrigin::Begin
                              : whence == SEEK_CUR ? SeekOrigin::Current
                                                   : SeekOrigin::End;
    return toff_t(bytes.seek(std::int64_t(offset), origin));
}
int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t handle) {
    return toff_t(static_cast<Target*>(handle)->bytes.size());
}
int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, void*, toff_t) {}

int errorHandler(TIFF*, void* user, const char*, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    auto* target = static_cast<Target*>(user);
    if (target->error.empty()) target->error = text;
    return 1; // handled: nothing on the terminal
}
int warningHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct FreeOptions {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// libtiff keeps resolutions as floats and writes the nearest fraction of that float
// (5747507/65536 for 87.7); the two values are set to the exact 877/10 in the finished file.
// The directory is the one libtiff just wrote, found through the header.
void setExactResolution(std::vector<std::uint8_t>& file) {
    const auto fail = [] { throw Error("TIFF error: the directory could not be found"); };
    if (file.size() < 8) fail();
    const std::uint32_t directory = le::u32(&file[4]);
    if (directory > file.size() || file.size() - directory < 2) fail();
    const std::uint16_t entries = le::u16(&file[directory]);
    if ((file.size() - directory - 2) / 12 < entries) fail();
    int found = 0;
    for (std::uint16_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = &file[directory + 2 + std::size_t(i) * 12];
        const std::uint16_t tag = le::u16(entry);
        if (tag != TIFFTAG_XRESOLUTION && tag != TIFFTAG_YRESOLUTION) continue;
        const std::uint32_t value = le::u32(entry + 8); // a rational lies outside the entry
        if (le::u16(entry + 2) != TIFF_RATIONAL || value > file.size() || file.size() - value < 8)
            fail();
        le::put32(&file[value], ResolutionNumerator);
        le::put32(&file[value + 4], ResolutionDenominator);
        ++found;
    }
    if (found != 2) fail();
}

} // namespace

std::string TiffSoftwareText() {
    return "Tarvex " + std::string(ProgramVersion());
}

void writeTiff(const Bitmap& picture, Stream& out) {
    if (picture.isEmpty()) throw Error("Cannot save an empty picture");
    // A classic TIFF addresses its bytes with 32 bits.
    if (picture.byteSize() > 0xFFFFFFFFu - 64 * 1024)
        throw Error("Picture too large for a TIFF file");
    Target target;
    std::unique_ptr<TIFFOpenOptions, FreeOptions> options(TIFFOpenOptionsAlloc());
    if (!options) throw Error("Out of memory");
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), errorHandler, &target);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), warningHandler, nullptr);
    std::unique_ptr<TIFF, CloseTiff> tiff(
        TIFFClientOpenExt("photo", "wl", &target, readProc, writeProc, seekProc, closeProc,
                          sizeProc, mapProc, unmapProc, options.get()));
    const auto check = [&](bool ok) {
        if (!ok)
            throw Error("TIFF error: " + (target.error.empty() ? "cannot write" : target.error));
    };
    check(tiff != nullptr);
    const std::string software = TiffSoftwareText();
    const auto width = std::uint32_t(picture.width());
    const auto height = std::uint32_t(picture.height());
    check(TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, width) &&
          TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, height) &&
          TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8) &&
          TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 3) &&
          TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
          TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
          TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
          TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
          TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, height) &&
          TIFFSetField(tiff.get(), TIFFTAG_XRESOLUTION,
                       double(ResolutionNumerator) / ResolutionDenominator) &&
          TIFFSetField(tiff.get(), TIFFTAG_YRESOLUTION,
                       double(ResolutionNumerator) / ResolutionDenominator) &&
          TIFFSetField(tiff.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
          TIFFSetField(tiff.get(), TIFFTAG_SOFTWARE, software.c_str()));
    // TIFF's samples are red, green, blue; ours blue, green, red.
    std::vector<std::uint8_t> row(picture.stride());
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* source = picture.row(int(y));
        for (std::size_t i = 0; i < row.size(); i += 3) {
            row[i] = source[i + 2];
            row[i + 1] = source[i + 1];
            row[i + 2] = source[i];
        }
        check(TIFFWriteScanline(tiff.get(), row.data(), y, 0) == 1);
    }
    tiff.reset(); // writes the directory; a failure reaches the error handler

    check(target.error.empty());
    setExactResolution(target.bytes.bytes());
    out.writeBuffer(target.bytes.bytes().data(), target.bytes.bytes().size());
}

void WriteTiff(const std::string& fileName, const Bitmap& picture) {
    ReplaceFile(fileName, [&](Stream& file) { writeTiff(picture, file); });
}

} // namespace tvx
