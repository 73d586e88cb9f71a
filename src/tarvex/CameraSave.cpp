/*
 * Saves the camera window's photo, or the video recorded last, to a file the user picks, with the
 * window's saving gauge and labels on show while it runs. Save refuses a second save while one is
 * running, then hands off to savePhoto or saveVideo according to VideoMode. Each asks for a target
 * through ChooseSaveTarget with the dialog members, pumps events from its progress callbacks, and
 * puts the window's look back through an AtExit guard on return and when an error passes through.
 * An AVI with sound and the AVIWAV setting is written to a temporary file and merged with the
 * sound; any other video with sound asks for a separate wave target.
 */
#include "CameraSave.h"

#include "TMainForm.h"
#include "TarvexSteps.h"
#include "appshell/SaveTarget.h"
#include "export/AudioExport.h"
#include "export/MergeAudioIntoAvi.h"
#include "export/PhotoExport.h"
#include "export/TemporaryFile.h"
#include "export/VideoExport.h"
#include "widgets/AviCodecDialog.h"
#include "widgets/BitmapImage.h"
#include "widgets/PictureBox.h"
#include "widgets/TBOADisplay.h"
#include "widgets/TGifForm.h"
#include "widgets/WaitCursor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace tvx {

namespace {

// The one filter of the audio save dialog, label and pattern split by '|'.
constexpr const char* WaveFilter = "Wave Audio (*.wav)|*.wav";

// Runs `action` when it goes out of scope, unless dismissed.
template <typename Action> class AtExit {
public:
    explicit AtExit(Action action) : m_action(std::move(action)) {}
    // The action runs on every way out of the scope: a normal return, or an exception unwinding
    // through it.
    ~AtExit() { m_action(); }
    // Copying is deleted, so each guard runs its action exactly once.
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    Action m_action;
};

} // namespace

CameraSave::CameraSave(TMainForm& form, Prompts& prompts) : m_form(form), m_prompts(prompts) {
    SaveD.title = QStringLiteral("Save Photo");
    // Built from data and size, so the filter text need not end in a null character.
    SaveD.filter = QString::fromLatin1(PhotoFilter.data(), qsizetype(PhotoFilter.size()));
    SaveVD.title = QStringLiteral("Save Video");
    SaveVD.filter = QString::fromLatin1(VideoFilter.data(), qsizetype(VideoFilter.size()));
    SaveAD.title = QStringLiteral("Save Audio");
    SaveAD.filter = QString::fromLatin1(WaveFilter);
    GifForm = new TGifForm(TGifForm::Steps{std::int32_t(GifFormStep::FormCreate),
                                           std::int32_t(GifFormStep::FormShow),
                                           std::int32_t(GifFormStep::TraChClick),
                                           std::int32_t(GifFormStep::TraColChange)},
                           100, &form);
    // The default chooser shows the codec dialog over the camera window; it captures this, so it
    // is valid only while this object lives.
    chooseCodec = [this](const TAVISettings& settings) {
        return AviCodecDialog::Choose(settings, &m_form);
    };
}

// GifForm is not deleted here.
CameraSave::~CameraSave() = default;

void CameraSave::Save() {
    // The window takes commands while an export lets its messages run; a second export on top
    // of the first would share its gauge and its cancel switch.
    if (m_saving) return;
    m_saving = true;
    // m_saving is cleared even when the save throws, so a failed save does not block every later
    // one.
    const AtExit done([this] { m_saving = false; });
    if (m_form.state().VideoMode)
        saveVideo();
    else
        savePhoto();
}

void CameraSave::savePhoto() {
    const QImage picture = m_form.DisplayPhoto->Picture();
    // An empty display saves nothing, and no dialog is shown.
    if (picture.isNull()) return;
    WaitCursor cursor;
    // The window takes its saving look only after the target is confirmed, so the guard below
    // undoes that look only if it was taken.
    bool savingLook = false;
    const AtExit normalLook([&] {
        if (!savingLook) return;
        m_form.DisplayPhoto->show();
        m_form.SavePro->hide();
        m_form.SaveLbl->hide();
    });
    SaveTargetRules rules = PhotoTargetRules();
    // Switches to the saving look: gauge from 0 to 100, label, hourglass, and the photo hidden;
    // savingLook records that it happened.
    rules.confirmed = [&] {
        m_form.SavePro->setRange(0, 100);
        m_form.SavePro->setValue(0);
        m_form.SavePro->show();
        m_form.SaveLbl->show();
        cursor.set(Qt::WaitCursor);
        m_form.DisplayPhoto->hide();
        savingLook = true;
    };
    const std::optional<std::string> target = ChooseSaveTarget(m_prompts, SaveD, rules);
    if (!target) return;
    const PhotoFormat format = PhotoFormat(PhotoFormatIndex(SaveD.filterIndex));
    // Only Running reports move the gauge; their percent fits the 0 to 100 range set on
    // confirmation. processEvents keeps the window painting, which is why Save guards against
    // re-entry.
    WritePhoto(format, bitmapOfImage(picture), *target, [this](const GraphicProgress& report) {
        if (report.stage != TProgressStage::Running) return;
        RecordStep(MainFormStep::SavingProgress);
        m_form.SavePro->setValue(report.percent);
        QCoreApplication::processEvents();
    });
}

void CameraSave::saveVideo() {
    const std::string source = m_form.VideoDisplay->FileName().toStdString();
    // No recorded video file means nothing to save.
    if (source.empty()) return;
    CaptureState& state = m_form.state();
    m_form.VideoDisplay->SetActivate(false);
    m_form.VideoDisplay->hide();
    // The gauge counts frames; the max keeps at least one step, so 0 frames gives the range 0 to 1
    // rather than Qt's busy bar of 0 to 0.
    m_form.SavePro->setRange(0, std::max(1, state.FramesCaptured));
    m_form.SavePro->setValue(0);
    m_form.SavePro->show();
    m_form.SaveLbl->show();
    m_form.ESCLbl->show();
    WaitCursor cursor;
    // The video display comes back only if the window is still in video mode, since the mode may
    // change while events run, and it is activated again only when shown.
    const AtExit normalLook([&] {
        m_form.SavePro->hide();
        m_form.SaveLbl->hide();
        m_form.ESCLbl->hide();
        m_form.VideoDisplay->setVisible(m_form.state().VideoMode);
        if (m_form.VideoDisplay->isVisible()) m_form.VideoDisplay->SetActivate(true);
    });

    const std::optional<std::string> target =
        ChooseSaveTarget(m_prompts, SaveVD, VideoTargetRules());
    if (!target) return;
    // Cleared so a cancel left from an earlier save does not stop this one; Cancelled reads the
    // flag by reference at each call.
    state.CancelSave = false;
    const VideoFormat format = VideoFormat(VideoFormatIndex(SaveVD.filterIndex));
    const std::string sound = state.CurrentAudioFile;
    // Only an AVI merges sound, and only when there is a sound file and the AVIWAV setting is on.
    const bool merge = format == VideoFormat::Avi && !sound.empty() && state.Settings.AVIWAV;

    ExportProgress progress;
    progress.OnFrame = [this](std::int32_t framesDone) {
        m_form.SavePro->setValue(framesDone);
        QCoreApplication::processEvents();
    };
    progress.Cancelled = [&state] { return state.CancelSave; };

    // The video-only AVI of a merge; it lives until saveVideo returns, so it lasts past the merge
    // that reads it.
    std::optional<TemporaryFile> videoOnly;
    switch (format) {
    case VideoFormat::Boa:
        // A plain copy of the recording, with no progress and no cancel.
        ExportBoaCopy(source, *target);
        break;
    case VideoFormat::Avi: {
        AviExportOptions options;
        options.chooseCodec = chooseCodec;
        if (merge) videoOnly.emplace(state.TempDir + CameraTempVideo);
        // The compressor asks for the codec before the first frame; the hourglass then shows
        // over the frames only.
        progress.OnFrame = [this, &cursor](std::int32_t framesDone) {
            cursor.set(Qt::WaitCursor);
            m_form.SavePro->setValue(framesDone);
            QCoreApplication::processEvents();
        };
        // A cancelled export returns at once, skipping any sound.
        if (ExportBoaToAvi(source, merge ? videoOnly->path() : *target, options, progress) ==
            ExportResult::Cancelled)
            return;
        break;
    }
    case VideoFormat::GifAnimation: {
        // Closing the GIF options without accepting saves nothing, not even the sound.
        if (GifForm->exec() != QDialog::Accepted) return;
        cursor.set(Qt::WaitCursor);
        if (ExportBoaToGif(source, *target, GifForm->transparentColour(), progress) ==
            ExportResult::Cancelled)
            return;
        break;
    }
    case VideoFormat::JpegSequence:
        cursor.set(Qt::WaitCursor);
        if (ExportBoaToJpegFrames(source, *target, progress) == ExportResult::Cancelled) return;
        break;
    }
    // The normal cursor comes back before the sound step, which may show a save dialog.
    cursor.restore();
    if (sound.empty()) return;

    if (merge) {
        cursor.set(Qt::WaitCursor);
        m_form.SavePro->setValue(0);
        QCoreApplication::processEvents();
        RecordStep(TarvexRoutineStep::AviSoundMerge);
        // Joins the video-only AVI and the sound into the file the user chose.
        MergeAudioIntoAvi(videoOnly->path(), sound, *target);
        return;
    }
    // Every other format, or an AVI without AVIWAV, asks for a separate wave file for the sound.
    const std::optional<std::string> soundTarget =
        ChooseSaveTarget(m_prompts, SaveAD, WaveTargetRules());
    if (!soundTarget) return;
    cursor.set(Qt::WaitCursor);
    m_form.SavePro->setValue(0);
    QCoreApplication::processEvents();
    ExportWave(sound, *soundTarget, 0);
}

} // namespace tvx
