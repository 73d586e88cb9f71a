#pragma once

#include "core/formats/GraphicProgress.h"
#include "core/image/Bitmap.h"

#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// The formats of a photo export, numbered as the save dialog's filter indexes them.
enum class PhotoFormat { Bitmap = 1, Jpeg, Gif, Rps, Tiff, Png };

inline constexpr std::string_view PhotoFilter =
    "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Image (*.gif)|*.gif|"
    "Regular Pixels Image (*.rps)|*.rps|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF|"
    "Portable Graphics Network (*.png)|*.png";

// The extension given to a name that has none: ".bmp", ".jpg", ".gif", ".rps", ".tif", ".png".
std::string_view PhotoExtensions(PhotoFormat format);
// The format whose files carry the extension (".jpeg" and ".tiff" too; letters in any case).
std::optional<PhotoFormat> PhotoFormatOfExtension(std::string_view extension);

// Writes the picture to path in that format, replacing a file there only once the new one is
// complete. progress hears from every writer but TIFF's (which reports nothing).
void WritePhoto(PhotoFormat format, const Bitmap& picture, const std::string& path,
                const TProgressEvent& progress = {});

// The extension of a file name, from its last dot on ("" when the name part has no dot; "."
// for a name ending in a lone dot).
std::string FileExtension(const std::string& name);
// The target-name rule of every export: a name without an extension gets the one given; a name
// with one, even a lone dot, keeps it.
std::string WithDefaultExtension(const std::string& name, std::string_view extension);
// The name without its extension.
std::string WithoutExtension(const std::string& name);

} // namespace tvx
