/*
 * Registers the export command, which converts a picture, video or sound into another format. The
 * input's extension picks the kind. For each kind, runExport takes the output format from --format
 * or from the output's extension, rejects options that do not apply, and calls the matching export
 * routine. Video exports install SIGINT and SIGTERM handlers that set a shared flag. The progress
 * callback reports that flag as a cancel, and a cancelled export exits with status 130.
 */
#include "Args.h"
#include "Command.h"

#include "core/Error.h"
#include "core/formats/TRPSImage.h"
#include "core/image/BmpReader.h"
#include "core/io/AtomicFile.h"
#include "export/AudioExport.h"
#include "export/AviCodecs.h"
#include "export/GifColours.h"
#include "export/PhotoExport.h"
#include "export/VideoExport.h"

#include <atomic>
#include <csignal>
#include <iostream>

namespace tvx::cli {

namespace {

// The three kinds map from input extensions in inputKind; anything else is a usage error.
enum class InputKind { Picture, Video, Sound };

// Ctrl+C or a termination request cancels the export between frames, so that it ends as a
// cancel does: no half-written file (the frames of a JPEG sequence written so far stay).
std::atomic<bool> interrupted{false};
extern "C" void onInterrupt(int) {
    interrupted = true;
}

void catchInterrupts() {
    // The action is zero-initialised, so no flags are set, and its mask is emptied before both
    // signals are routed to onInterrupt.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

InputKind inputKind(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == ".bmp" || extension == ".rps") return InputKind::Picture;
    if (extension == ".boa") return InputKind::Video;
    if (extension == ".wav") return InputKind::Sound;
    throw UsageError{"The input must be a .bmp, .rps, .boa or .wav file"};
}

PhotoFormat photoFormat(const std::optional<std::string>& name, const std::string& out) {
    // With no --format, the output's extension decides; an extension with no picture format, such
    // as .txt, is a usage error.
    if (!name) {
        if (auto format = PhotoFormatOfExtension(lowerExtension(out))) return *format;
        throw UsageError{"Give --format: the output's extension names no picture format"};
    }
    // Names are matched exactly, so "PNG" or "Jpeg" falls through to the usage error.
    const std::pair<const char*, PhotoFormat> names[] = {
        {"bmp", PhotoFormat::Bitmap}, {"jpeg", PhotoFormat::Jpeg}, {"gif", PhotoFormat::Gif},
        {"rps", PhotoFormat::Rps},    {"tiff", PhotoFormat::Tiff}, {"png", PhotoFormat::Png}};
    for (const auto& [text, format] : names)
        if (*name == text) return format;
    throw UsageError{"A picture is exported as bmp, jpeg, gif, rps, tiff or png"};
}

VideoFormat videoFormat(const std::optional<std::string>& name, const std::string& out) {
    // Without --format, both .jpg and .jpeg select a JPEG frame sequence.
    if (!name) {
        const std::string extension = lowerExtension(out);
        if (extension == ".boa") return VideoFormat::Boa;
        if (extension == ".avi") return VideoFormat::Avi;
        if (extension == ".gif") return VideoFormat::GifAnimation;
        if (extension == ".jpg" || extension == ".jpeg") return VideoFormat::JpegSequence;
        throw UsageError{"Give --format: the output's extension names no video format"};
    }
    const std::pair<const char*, VideoFormat> names[] = {
        {"boa", VideoFormat::Boa},
        {"avi", VideoFormat::Avi},
        {"gif", VideoFormat::GifAnimation},
        {"jpeg-frames", VideoFormat::JpegSequence}};
    for (const auto& [text, format] : names)
        if (*name == text) return format;
    throw UsageError{"A video is exported as boa, avi, gif or jpeg-frames"};
}

Bitmap loadPicture(const std::string& path) {
    // Only .bmp and .rps inputs reach this function, so any path that is not .bmp is read as an
    // RPS picture.
    if (lowerExtension(path) == ".bmp") return loadBmp(path);
    auto file = OpenRegularFile(path);
    // An empty result from OpenRegularFile is reported as a missing file.
    if (!file) throw Error("Cannot open file \"" + path + "\". No such file or directory");
    TRPSImage image;
    image.LoadFromStream(*file);
    return image.Bitmap();
}

// refuse fails as soon as the option has any value, even one that matches a default.
void refuse(const Args& parsed, const char* option, const char* when) {
    if (parsed.value(option)) throw UsageError{std::string(option) + " is only for " + when};
}

int listCodecs() {
    // Prints one tab-separated line per encoder: name, four-character code, description.
    for (const AviEncoder& encoder : AviEncoders())
        std::cout << encoder.name << "\t" << encoder.fourCC << "\t" << encoder.description << "\n";
    return 0;
}

int runExport(const std::vector<std::string>& args) {
    Args parsed(args, {"--format", "--transparent", "--sound", "--codec", "--wave-format"},
                {"--list-codecs"});
    // --list-codecs is handled before the positional check, so it needs no input or output file.
    if (parsed.has("--list-codecs")) return listCodecs();
    if (parsed.positionals().size() != 2) throw UsageError{"Name the input and the output file"};
    const std::string& in = parsed.positionals()[0];
    const std::string& out = parsed.positionals()[1];
    const auto format = parsed.value("--format");
    const auto waveFormat = parsed.value("--wave-format");
    // waveNumber is 0 when --wave-format is absent; the 0 is passed on to the wave and AVI
    // exports.
    const int waveNumber = waveFormat ? int(parseInteger(*waveFormat, 1, 20, "--wave-format")) : 0;

    const InputKind kind = inputKind(in);
    if (kind == InputKind::Sound) {
        // A sound may name no format or "wav"; any other name is refused.
        if (format && *format != "wav") throw UsageError{"A sound is exported as wav"};
        for (const char* option : {"--transparent", "--sound", "--codec"})
            refuse(parsed, option, "videos");
        ExportWave(in, WithDefaultExtension(out, ".wav"), waveNumber);
        return 0;
    }
    if (kind == InputKind::Picture) {
        // A picture export refuses every video option and also --wave-format, which applies only
        // to sounds.
        const PhotoFormat photo = photoFormat(format, out);
        for (const char* option : {"--transparent", "--sound", "--codec"})
            refuse(parsed, option, "videos");
        refuse(parsed, "--wave-format", "sounds");
        WritePhoto(photo, loadPicture(in), WithDefaultExtension(out, PhotoExtensions(photo)));
        return 0;
    }

    const VideoFormat video = videoFormat(format, out);
    // The target name comes from VideoTargetName, so for JPEG frames it is derived from OUT rather
    // than OUT itself.
    const std::string target = VideoTargetName(video, out);
    if (video != VideoFormat::GifAnimation) refuse(parsed, "--transparent", "GIF animations");
    if (video != VideoFormat::Avi) {
        refuse(parsed, "--sound", "AVI files");
        refuse(parsed, "--codec", "AVI files");
    }
    // For a video, --wave-format can only act on the --sound file, so it is refused without one.
    if (waveFormat && !parsed.value("--sound"))
        throw UsageError{"--wave-format converts a sound: a .wav input, or --sound"};
    std::optional<TColor> transparent;
    // A colour that ParseColour cannot read yields an empty optional and the usage error listing
    // the accepted names.
    if (const auto colour = parsed.value("--transparent")) {
        transparent = ParseColour(*colour);
        if (!transparent)
            throw UsageError{"The colour is #RRGGBB or one of Black, Maroon, Green, Olive, Navy, "
                             "Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue, Fuchsia, "
                             "Aqua, White, MoneyGreen, SkyBlue, Cream, MedGray"};
    }

    // The handlers are installed only after every argument check, so an interrupt during parsing
    // keeps the default behaviour.
    catchInterrupts();
    ExportProgress progress;
    progress.Cancelled = [] { return interrupted.load(); };
    ExportResult result = ExportResult::Done;
    switch (video) {
    case VideoFormat::Boa:
        // The BOA copy returns no result, so result stays Done and the status is 0.
        ExportBoaCopy(in, target);
        break;
    case VideoFormat::Avi: {
        AviExportOptions options;
        options.settings.ShowDialog = false;
        // The encoder defaults to DefaultAviEncoder when --codec is not given, and the settings
        // dialog is turned off.
        options.settings.Encoder = parsed.value("--codec").value_or(DefaultAviEncoder);
        options.sound = parsed.value("--sound").value_or("");
        options.soundFormat = waveNumber;
        result = ExportBoaToAvi(in, target, options, progress);
        break;
    }
    case VideoFormat::GifAnimation:
        result = ExportBoaToGif(in, target, transparent, progress);
        break;
    case VideoFormat::JpegSequence:
        result = ExportBoaToJpegFrames(in, target, progress);
        break;
    }
    if (result == ExportResult::Cancelled) {
        std::cerr << "Cancelled\n";
        // 130 is the shell convention for a process ended by SIGINT (128 + 2).
        return 130;
    }
    return 0;
}

const Command::Registrar registrar{{
    "export",
    "save a photo, video or sound in another format",
    "Usage: tvx export IN OUT [--format NAME] [--transparent COLOUR] [--sound WAV]\n"
    "                  [--codec NAME] [--wave-format N]\n"
    "       tvx export --list-codecs\n\n"
    "Saves IN as the files manager exports it. The format is NAME, or else the one OUT's\n"
    "extension names:\n"
    "  IN.bmp, IN.rps  bmp, jpeg (quality 90), gif (at most 256 colours), rps, tiff, png\n"
    "  IN.boa          boa (a copy), avi, gif (animated), jpeg-frames (OUT's extension is\n"
    "                  dropped and the frames are OUT00000000.jpg, OUT00000001.jpg, ...)\n"
    "  IN.wav          wav\n"
    "An OUT without an extension gets the format's. --codec names the FFmpeg encoder of an\n"
    "AVI (cinepak by default; --list-codecs lists those that work here, with the code the file\n"
    "names them by); --sound merges a wave file into the AVI. --transparent makes the unchanged\n"
    "pixels of every GIF frame after the first transparent; COLOUR is #RRGGBB or a name of the\n"
    "GIF options' list (Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Red,\n"
    "Lime, Yellow, Blue, Fuchsia, Aqua, White, MoneyGreen, SkyBlue, Cream, MedGray), the\n"
    "colour the unchanged pixels are painted with first. --wave-format converts the sound (IN.wav\n"
    "or the --sound file) to a standard PCM format 1-20 (see tvx convert-wave --help).\n"
    "A file is replaced only once the new one is complete. Ctrl+C stops a video export between\n"
    "frames with status 130 and leaves no file (the JPEG frames written so far stay).\n",
    runExport,
}};

} // namespace

} // namespace tvx::cli
