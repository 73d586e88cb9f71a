#pragma once

#include "GifColours.h"
#include "TAVICompressor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// The formats of a video export, numbered as the save dialog's filter indexes them.
enum class VideoFormat { Boa = 1, Avi, GifAnimation, JpegSequence };

inline constexpr std::string_view VideoFilter =
    "Bitmaps Optimized Animation (*.boa)|*.boa|AVI (*.avi)|*.avi|GIF Animation (*.gif)|*.gif|"
    "JPEG Images (*.jpg;*.jpeg)|*.jpg;*.jpeg";

// ".boa", ".avi", ".gif"; "" for a JPEG sequence, whose names are made from a base.
std::string_view VideoExtensions(VideoFormat format);
// The target-name rule: formats 1 to 3 append their extension to a name that has none; a JPEG
// sequence always drops the name's extension, and the rest is the base of the frame names.
std::string VideoTargetName(VideoFormat format, const std::string& chosen);
// A JPEG sequence's frame file: the base, the frame index as 8 decimal digits with leading
// zeros, ".jpg" (clip00000000.jpg, clip00000001.jpg, ...).
std::string JpegFrameName(const std::string& base, std::int32_t index);

// What a running export reports and asks after every frame: the frames done so far (the
// gauge's position), then whether the user has cancelled.
struct ExportProgress {
    std::function<void(std::int32_t framesDone)> OnFrame;
    std::function<bool()> Cancelled;
};

enum class ExportResult { Done, Cancelled };

// The frames of a BOA file (its CountFrames). Throws the reader's errors.
std::int32_t CountBoaFrames(const std::string& source);

// Index 1: a byte copy of the BOA file, replacing the target only once the copy is complete.
void ExportBoaCopy(const std::string& source, const std::string& target);

struct AviExportOptions {
    // Width, Height, FrameTime and KeyFrameEvery are set from the video; the rest is kept.
    TAVISettings settings = InitAVISettings();
    // The codec chooser, asked when settings.ShowDialog is set (see TAVICompressor).
    std::function<std::optional<AviCodecChoice>(const TAVISettings&)> chooseCodec;
    // A wave file to merge into the AVI; empty for none.
    std::string sound;
    // When 1 to 20, the sound is converted to that standard format before the merge.
    int soundFormat = 0;
    // Where the AVI of the video alone is made before the merge; empty: beside the target
    // under a name of its own. Removed afterwards, whatever happens.
    std::string temporaryAvi;
};

// Index 2. Cancelled when the chooser was cancelled or progress.Cancelled said so: then no AVI
// is left (the file it was to replace stays). Every failure throws Error with a clear text.
ExportResult ExportBoaToAvi(const std::string& source, const std::string& target,
                            const AviExportOptions& options, const ExportProgress& progress = {});

// Index 3: an animated GIF; with a transparent colour, each frame after the first holds only
// the pixels that changed (see GifAnimation). Cancelled leaves no file.
ExportResult ExportBoaToGif(const std::string& source, const std::string& target,
                            std::optional<TColor> transparent, const ExportProgress& progress = {});

// Index 4: one JPEG a frame, named by JpegFrameName(base, index). Cancelled keeps the frames
// already written.
ExportResult ExportBoaToJpegFrames(const std::string& source, const std::string& base,
                                   const ExportProgress& progress = {});

} // namespace tvx
