#include "VideoExport.h"

#include "GifAnimation.h"
#include "MergeAudioIntoAvi.h"
#include "PhotoExport.h"
#include "TJPEGImage.h"
#include "TemporaryFile.h"

#include "core/Error.h"
#include "core/formats/TBOA.h"
#include "core/formats/TWave.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileStream.h"

#include <cstdio>
#include <unistd.h>

namespace tvx {

namespace {

// A BOA file open for reading, released whichever way the export ends.
class BoaSource {
public:
    explicit BoaSource(const std::string& path) {
        auto file = OpenRegularFile(path);
        if (!file) throw Error("Cannot open file \"" + path + "\". No such file or directory");
        m_file.emplace(std::move(*file));
        m_boa.SetStream(&*m_file);
        m_boa.OpenRead();
    }
    ~BoaSource() { m_boa.CloseRead(); }
    BoaSource(const BoaSource&) = delete;
    BoaSource& operator=(const BoaSource&) = delete;

    TBOA& boa() { return m_boa; }

private:
    std::optional<FileStream> m_file;
    TBOA m_boa;
};

std::string besideTarget(const std::string& target, const char* what) {
    return target + ".tmp-" + what + "-" + std::to_string(::getpid());
}

// Reports the frame and asks whether to go on.
bool goOn(const ExportProgress& progress, std::int32_t framesDone) {
    if (progress.OnFrame) progress.OnFrame(framesDone);
    return !(progress.Cancelled && progress.Cancelled());
}

} // namespace

std::string_view VideoExtensions(VideoFormat format) {
    switch (format) {
    case VideoFormat::Boa:
        return ".boa";
    case VideoFormat::Avi:
        return ".avi";
    case VideoFormat::GifAnimation:
        return ".gif";
    case VideoFormat::JpegSequence:
        return "";
    }
    return "";
}

std::string VideoTargetName(VideoFormat format, const std::string& chosen) {
    if (format == VideoFormat::JpegSequence) return WithoutExtension(chosen);
    return WithDefaultExtension(chosen, VideoExtensions(format));
}

std::string JpegFrameName(const std::string& base, std::int32_t index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.8d", int(index));
    return base + digits + ".jpg";
}

std::int32_t CountBoaFrames(const std::string& source) {
    BoaSource boa(source);
    return boa.boa().CountFrames();
}

void ExportBoaCopy(const std::string& source, const std::string& target) {
    auto file = OpenRegularFile(source);
    if (!file) throw Error("Cannot open file \"" + source + "\". No such file or directory");
    ReplaceFile(target, [&](Stream& out) { out.copyFrom(*file, 0); });
}

ExportResult ExportBoaToAvi(const std::string& source, const std::string& target,
                            const AviExportOptions& options, const ExportProgress& progress) {
    BoaSource boa(source);
    TAVISettings settings = options.settings;
    settings.Width = boa.boa().Width();
    settings.Height = boa.boa().Height();
    settings.FrameTime = std::uint32_t(boa.boa().Interval());
    if (boa.boa().Interval() < 1)
        throw Error("The video's frame interval of " + std::to_string(boa.boa().Interval()) +
                    " ms cannot be stored in an AVI file");
    settings.KeyFrameEvery = 1;

    const bool merging = !options.sound.empty();
    std::optional<TemporaryFile> videoOnly;
    if (merging)
        videoOnly.emplace(options.temporaryAvi.empty() ? besideTarget(target, "video.avi")
                                                       : options.temporaryAvi);
    {
        TAVICompressor avi;
        avi.OnChooseCodec = options.chooseCodec;
        if (avi.Open(merging ? videoOnly->path() : target, settings) == -1)
            return ExportResult::Cancelled;
        while (boa.boa().ReadFrame() >= 0) {
            avi.WriteFrame(boa.boa().Bitmap());
            if (!goOn(progress, boa.boa().FrameIndex() + 1))
                return ExportResult::Cancelled; // the compressor drops its file
        }
        avi.Close();
    }
    if (!merging) return ExportResult::Done;

    std::optional<TemporaryFile> convertedSound;
    std::string sound = options.sound;
    if (options.soundFormat != 0) {
        TWave wave;
        wave.LoadFromFile(options.sound);
        if (wave.StandardFormat() != options.soundFormat) {
            if (!wave.ConvertTo(options.soundFormat))
                throw Error("Could not convert audio format.");
            convertedSound.emplace(besideTarget(target, "sound.wav"));
            wave.SaveToFile(convertedSound->path());
            sound = convertedSound->path();
        }
    }
    MergeAudioIntoAvi(videoOnly->path(), sound, target);
    return ExportResult::Done;
}

ExportResult ExportBoaToGif(const std::string& source, const std::string& target,
                            std::optional<TColor> transparent, const ExportProgress& progress) {
    BoaSource boa(source);
    GifAnimation animation;
    animation.BeginGifAnimation();
    const std::int32_t interval = boa.boa().Interval();
    const std::uint32_t fill = transparent ? std::uint32_t(GetRValue(*transparent)) << 16 |
                                                 std::uint32_t(GetGValue(*transparent)) << 8 |
                                                 GetBValue(*transparent)
                                           : 0;
    Bitmap delta;
    bool haveDelta = false;
    for (;;) {
        const std::int32_t index = haveDelta ? boa.boa().ReadFrameTo(delta) : boa.boa().ReadFrame();
        if (index < 0) break;
        if (!transparent || index == 0)
            animation.AddGifFrame(boa.boa().Bitmap(), interval);
        else
            animation.AddGifFrameTransparent(delta, *transparent, interval);
        if (transparent) {
            // The next frame's changed pixels go onto a picture of the transparent colour.
            if (!haveDelta) delta = Bitmap(boa.boa().Width(), boa.boa().Height());
            delta.fillRgb(fill);
            haveDelta = true;
        }
        if (!goOn(progress, index + 1)) return ExportResult::Cancelled;
    }
    animation.EndGifAnimation().SaveToFile(target);
    return ExportResult::Done;
}

ExportResult ExportBoaToJpegFrames(const std::string& source, const std::string& base,
                                   const ExportProgress& progress) {
    BoaSource boa(source);
    while (boa.boa().ReadFrame() >= 0) {
        const std::int32_t index = boa.boa().FrameIndex();
        ReplaceFile(JpegFrameName(base, index),
                    [&](Stream& out) { writeJpeg(boa.boa().Bitmap(), out); });
        if (!goOn(progress, index + 1)) return ExportResult::Cancelled;
    }
    return ExportResult::Done;
}

} // namespace tvx
