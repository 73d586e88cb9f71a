/*
 * Sends a Save to a photo, video or audio export by the file's extension. Each export asks for a
 * target through its save dialog and shows its progress in the shared TSaveForm. SaveVideo can
 * hand over to SaveAudio: for an AVI with a sound beside it, the video goes to a temporary AVI and
 * the chosen target is kept in m_mergeTarget. SaveAudio in Merge mode then writes the sound to a
 * temporary WAV and merges both into that target. ShownWhileSaving hides the form however a scope
 * ends, and the export callbacks read the cancel switch that TSaveForm sets.
 */
#include "manager/save/ManagerSave.h"

#include "ManagerSaveSteps.h"
#include "appshell/SaveTarget.h"
#include "core/formats/TWave.h"
#include "core/image/BmpReader.h"
#include "core/io/AtomicFile.h"
#include "export/MergeAudioIntoAvi.h"
#include "export/PhotoExport.h"
#include "export/TemporaryFile.h"
#include "export/VideoExport.h"
#include "manager/save/TSaveForm.h"
#include "manager/save/TWavForm.h"

#include "widgets/AviCodecDialog.h"
#include "widgets/TGifForm.h"
#include <QProgressBar>

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace tvx {

namespace {

// Filter text in the same description|pattern form as PhotoFilter and VideoFilter; only SaveAD
// uses it.
constexpr const char* WaveFilter = "Wave Audio (*.wav)|*.wav";

// True whenever stat succeeds, so an entry of any kind counts; SaveVideo uses it to test whether a
// video has a sound.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The text after the last '/', or the whole path when there is none; e.g. "a/b/clip.boa" gives
// "clip.boa".
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the extension from the name alone and lower-cases it, so Save sends "Clip.BOA" to
// SaveVideo as ".boa".
std::string lowerExtension(const std::string& path) {
    std::string extension = FileExtension(nameOf(path));
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

// Sets a save dialog to the name of the file without its extension, with the title
// "Saving NAME".
void startDialogAt(SaveDialog& dialog, const std::string& name) {
    dialog.fileName = qtext(WithoutExtension(name));
    dialog.title = QStringLiteral("Saving ") + qtext(name);
}

// Hides the progress window whichever way an export ends.
class ShownWhileSaving {
public:
    explicit ShownWhileSaving(TSaveForm& form) : m_form(form) {}
    ~ShownWhileSaving() { m_form.hide(); }
    ShownWhileSaving(const ShownWhileSaving&) = delete;
    ShownWhileSaving& operator=(const ShownWhileSaving&) = delete;
    // Called from every frame callback; the visibility check turns the repeated calls into a
    // single show.
    void show() {
        if (!m_form.isVisible()) m_form.show();
    }

private:
    TSaveForm& m_form;
};

} // namespace

// The GIF and wave dialogs are made once here and reused by every save; the GIF form receives the
// step numbers it records.
ManagerSave::ManagerSave(const Environment& environment)
    : m_env(environment),
      m_saveForm(std::make_unique<TSaveForm>(*environment.cancelSave, environment.mainWindow)) {
    SavePD.filter = QString::fromLatin1(PhotoFilter.data(), qsizetype(PhotoFilter.size()));
    SaveVD.filter = QString::fromLatin1(VideoFilter.data(), qsizetype(VideoFilter.size()));
    SaveAD.filter = QString::fromLatin1(WaveFilter);
    m_wavForm = new TWavForm(m_env.mainWindow);
    m_gifForm = new TGifForm(TGifForm::Steps{std::int32_t(ManagerSaveStep::GifFormCreate),
                                             std::int32_t(ManagerSaveStep::GifFormShow),
                                             std::int32_t(ManagerSaveStep::GifFormTraChClick),
                                             std::int32_t(ManagerSaveStep::GifFormTraColChange)},
                             150, m_env.mainWindow);
    // SaveVideo calls whatever this member holds when the AVI export asks for a codec.
    chooseCodec = [this](const TAVISettings& settings) {
        return AviCodecDialog::Choose(settings, m_env.mainWindow);
    };
}

// The dialogs are children of the main window (so they stay in front of it); whichever of the
// two goes first takes them along.
ManagerSave::~ManagerSave() {
    // A QPointer reads null once the main window has already deleted its dialog, and deleting null
    // does nothing.
    delete m_wavForm.data();
    delete m_gifForm.data();
}

void ManagerSave::Save(const std::string& file) {
    if (file.empty()) return;
    const std::string extension = lowerExtension(file);
    if (extension == ".bmp")
        SavePhoto(file);
    else if (extension == ".boa")
        SaveVideo(file);
    else if (extension == ".wav")
        SaveAudio(file, AudioMode::User);
}

// The sound lies in the audio directory under the file's name with ".wav"; e.g. "/x/clip.boa" with
// audio directory "/a/" gives "/a/clip.wav".
std::string ManagerSave::soundOf(const std::string& file) const {
    return m_env.audioDirectory + WithoutExtension(nameOf(file)) + ".wav";
}

void ManagerSave::SavePhoto(const std::string& file) {
    RecordStep(ManagerSaveStep::SavePhoto);
    startDialogAt(SavePD, nameOf(file));
    const std::optional<std::string> target =
        ChooseSaveTarget(prompts(), SavePD, PhotoTargetRules());
    // A cancelled dialog returns before the picture is read.
    if (!target) return;
    const Bitmap picture = loadBmp(file);
    // Made before show, so the form is hidden again even when WritePhoto throws.
    ShownWhileSaving saving(*m_saveForm);
    // The photo writer reports percentages, so the bar runs from 0 to 100.
    m_saveForm->Progress->setMaximum(100);
    saving.show();
    WritePhoto(PhotoFormat(PhotoFormatIndex(SavePD.filterIndex)), picture, *target,
               [this](const GraphicProgress& report) {
                   if (report.stage != TProgressStage::Running) return;
                   RecordStep(ManagerSaveStep::SavingProgress);
                   m_saveForm->SetProgress(report.percent);
               });
}

void ManagerSave::SaveVideo(const std::string& file) {
    RecordStep(ManagerSaveStep::SaveVideo);
    if (m_env.hideViewer) m_env.hideViewer();
    startDialogAt(SaveVD, nameOf(file));
    const std::optional<std::string> target =
        ChooseSaveTarget(prompts(), SaveVD, VideoTargetRules());
    if (!target) return;
    const VideoFormat format = VideoFormat(VideoFormatIndex(SaveVD.filterIndex));
    const std::string sound = soundOf(file);
    bool merge = false;
    // Only an AVI can carry the sound. The question comes before the export, so a merge can send
    // the video to a temporary file instead.
    if (format == VideoFormat::Avi && exists(sound))
        merge = prompts().question(QStringLiteral("Video has an audio file.\r\nDo you want to "
                                                  "merge it?"),
                                   Prompts::Icon::Warning) == Prompts::Answer::Yes;

    // Declared outside the export branch, so the temporary AVI lasts until SaveAudio has merged it
    // at the end of this method.
    std::optional<TemporaryFile> videoOnly;
    if (format == VideoFormat::Boa) {
        // A BOA target is a plain copy, with no progress window.
        ExportBoaCopy(file, *target);
    } else {
        const std::int32_t frames = CountBoaFrames(file);
        ShownWhileSaving saving(*m_saveForm);
        ExportProgress progress;
        // Captures saving by reference; the first frame brings the window up if it is not shown
        // yet.
        progress.OnFrame = [&](std::int32_t framesDone) {
            saving.show();
            m_saveForm->SetProgress(framesDone);
        };
        // The export polls the program's cancel switch, which Cancel, Esc or the close box of
        // TSaveForm sets.
        progress.Cancelled = [this] { return *m_env.cancelSave; };
        // At least 1, since a Qt bar whose range is 0 to 0 shows as busy rather than as progress.
        m_saveForm->Progress->setMaximum(std::max(1, frames));
        ExportResult result = ExportResult::Done;
        if (format == VideoFormat::Avi) {
            AviExportOptions options;
            // The progress window comes up once the codec is chosen, before the first frame.
            options.chooseCodec = [&](const TAVISettings& settings) {
                std::optional<AviCodecChoice> choice = chooseCodec(settings);
                if (choice) saving.show();
                return choice;
            };
            if (merge) {
                // In a merge the AVI goes to the temporary path, and the user's target is kept for
                // SaveAudio.
                videoOnly.emplace(m_env.tempDir + ManagerTempVideo);
                m_mergeTarget = *target;
            }
            result = ExportBoaToAvi(file, merge ? videoOnly->path() : *target, options, progress);
        } else if (format == VideoFormat::GifAnimation) {
            // Cancelling the GIF options returns before any export starts.
            if (m_gifForm->exec() != QDialog::Accepted) return;
            saving.show();
            result = ExportBoaToGif(file, *target, m_gifForm->transparentColour(), progress);
        } else {
            saving.show();
            result = ExportBoaToJpegFrames(file, *target, progress);
        }
        // A cancelled export stops here, with no merge and no question about the sound.
        if (result == ExportResult::Cancelled) return;
    }

    if (merge) {
        SaveAudio(file, AudioMode::Merge);
        return;
    }
    // Formats other than AVI may save the sound separately. An AVI whose merge was declined is not
    // asked again.
    if (format != VideoFormat::Avi && exists(sound) &&
        prompts().question(QStringLiteral("Video has an audio file.\r\nDo you want to save it?"),
                           Prompts::Icon::Warning) == Prompts::Answer::Yes)
        SaveAudio(file, AudioMode::User);
}

void ManagerSave::SaveAudio(const std::string& file, AudioMode mode) {
    RecordStep(ManagerSaveStep::SaveAudio);
    if (m_env.hideViewer) m_env.hideViewer();
    const std::string source = soundOf(file);
    // The dialog is named after the sound, not after the video.
    startDialogAt(SaveAD, nameOf(source));
    std::optional<std::string> target;
    std::optional<TemporaryFile> converted;
    if (mode == AudioMode::Merge) {
        // Merge writes into the temporary WAV without asking for a target.
        converted.emplace(m_env.tempDir + ManagerTempSound);
        target = converted->path();
    } else {
        target = ChooseSaveTarget(prompts(), SaveAD, WaveTargetRules());
        if (!target) return;
    }

    TWave wave;
    wave.LoadFromFile(source);
    // Preselects the sound's own format; a number outside the list selects nothing.
    m_wavForm->selectFormat(wave.StandardFormat());
    // Cancelled in merge mode: SaveVideo drops the temporary AVI, and no AVI is made.
    if (m_wavForm->exec() != QDialog::Accepted) return;
    const int chosen = m_wavForm->selectedFormat();
    // Converts only when an entry is selected and it differs from the current format; 0 keeps the
    // sound as loaded.
    if (chosen != 0 && chosen != wave.StandardFormat() && !wave.ConvertTo(chosen)) {
        prompts().message(QStringLiteral("Could not convert audio format."), Prompts::Icon::Error);
        return;
    }
    ReplaceFile(*target, [&](Stream& out) { wave.SaveToStream(out); });

    if (mode == AudioMode::Merge) {
        RecordStep(ManagerSaveStep::MergeAudioIntoAvi);
        // Needs m_mergeTarget, which SaveVideo sets before it calls this in Merge mode.
        MergeAudioIntoAvi(m_env.tempDir + ManagerTempVideo, converted->path(), m_mergeTarget);
    }
}

} // namespace tvx
