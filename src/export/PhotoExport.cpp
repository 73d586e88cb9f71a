/*
 * Maps photo formats to extensions and back, sends a picture to the writer of its format, and
 * splits file names at their extension. Most formats go through ReplaceFile with a lambda that
 * fills the stream; BMP and TIFF go to their own savers with the path. The name helpers only look
 * past the last slash, so a dot in a directory name is not taken for an extension.
 */
#include "PhotoExport.h"

#include "BmpWriter.h"
#include "TGIFImage.h"
#include "TJPEGImage.h"
#include "TPNGImage.h"
#include "TiffWriter.h"

#include "core/Error.h"
#include "core/formats/TRPSImage.h"
#include "core/io/AtomicFile.h"

#include <cctype>

namespace tvx {

std::string_view PhotoExtensions(PhotoFormat format) {
    switch (format) {
    case PhotoFormat::Bitmap:
        return ".bmp";
    case PhotoFormat::Jpeg:
        return ".jpg";
    case PhotoFormat::Gif:
        return ".gif";
    case PhotoFormat::Rps:
        return ".rps";
    case PhotoFormat::Tiff:
        return ".tif";
    case PhotoFormat::Png:
        return ".png";
    }
    // Reached only for a value outside the enumerators, such as one cast from an unchecked number,
    // which then gets the BMP extension.
    return ".bmp";
}

std::optional<PhotoFormat> PhotoFormatOfExtension(std::string_view extension) {
    // Each byte goes through unsigned char because std::tolower with a negative char is undefined;
    // ".JPEG" becomes ".jpeg" and yields Jpeg.
    std::string lower;
    for (char c : extension)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == ".bmp") return PhotoFormat::Bitmap;
    if (lower == ".jpg" || lower == ".jpeg") return PhotoFormat::Jpeg;
    if (lower == ".gif") return PhotoFormat::Gif;
    if (lower == ".rps") return PhotoFormat::Rps;
    if (lower == ".tif" || lower == ".tiff") return PhotoFormat::Tiff;
    if (lower == ".png") return PhotoFormat::Png;
    return std::nullopt;
}

void WritePhoto(PhotoFormat format, const Bitmap& picture, const std::string& path,
                const TProgressEvent& progress) {
    switch (format) {
    case PhotoFormat::Bitmap:
        saveBmp(picture, path);
        return;
    case PhotoFormat::Jpeg:
        ReplaceFile(path, [&](Stream& out) {
            writeJpeg(picture, out, TJPEGImage::DefaultQuality, progress);
        });
        return;
    case PhotoFormat::Gif:
        ReplaceFile(path, [&](Stream& out) { writeGif(picture, out, progress); });
        return;
    case PhotoFormat::Rps: {
        // Checked before ReplaceFile runs, so an empty picture leaves any existing file untouched.
        if (picture.isEmpty()) throw Error("Cannot save an empty picture");
        TRPSImage rps;
        rps.Assign(picture);
        // Set before the save starts so the writer's progress reaches the caller.
        rps.OnProgress = progress;
        ReplaceFile(path, [&](Stream& out) { rps.SaveToStream(out); });
        return;
    }
    case PhotoFormat::Tiff:
        WriteTiff(path, picture);
        return;
    case PhotoFormat::Png:
        ReplaceFile(path, [&](Stream& out) { writePng(picture, out, progress); });
        return;
    }
}

// "dir.v2/name" gives "" because the dot comes before the slash; "a/b.tar.gz" gives ".gz"; "name."
// gives ".".
std::string FileExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return name.substr(dot);
}

std::string WithDefaultExtension(const std::string& name, std::string_view extension) {
    return FileExtension(name).empty() ? name + std::string(extension) : name;
}

// Cuts as many characters as the extension has: "a/b.png" becomes "a/b", and a name without an
// extension comes back whole.
std::string WithoutExtension(const std::string& name) {
    return name.substr(0, name.size() - FileExtension(name).size());
}

} // namespace tvx
