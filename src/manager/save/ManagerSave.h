#pragma once

#include "TWavForm.h"
#include "appshell/Prompts.h"
#include "export/TAVICompressor.h"
#include "widgets/TGifForm.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace tvx {

class TSaveForm;

// The files manager's Save: a photo, video or sound of its directories exported in a format the
// user picks, with TSaveForm showing the progress of photos and videos.
//
// Errors are not caught here: they reach the program's handler, after TSaveForm is hidden (so
// the main window takes input again) and every temporary or partial file is gone.
class ManagerSave {
public:
    struct Environment {
        QWidget* mainWindow = nullptr;
        Prompts* prompts = nullptr;
        bool* cancelSave = nullptr; // the program's CancelSave
        std::string audioDirectory; // where a video's sound lies; ends in "/"
        std::string tempDir;        // ends in "/"
        std::function<void()> hideViewer;
    };

    explicit ManagerSave(const Environment& environment);
    ~ManagerSave();
    ManagerSave(const ManagerSave&) = delete;
    ManagerSave& operator=(const ManagerSave&) = delete;

    // Exports the file (the first entry of the selection) by its kind: ".bmp" as a photo,
    // ".boa" as a video, ".wav" as a sound; nothing for an empty name or another kind.
    void Save(const std::string& file);
    // Where videos' sounds lie from now on (the options may change it); ends in "/".
    void setAudioDirectory(std::string directory) { m_env.audioDirectory = std::move(directory); }

    void SavePhoto(const std::string& file);
    void SaveVideo(const std::string& file);
    enum class AudioMode { User, Merge };
    // The sound of the file (the file itself in the audio directory, or the video's sound of
    // the same name there). Merge: converted into the temporary WAV and merged with the
    // temporary AVI into the target SaveVideo remembered.
    void SaveAudio(const std::string& file, AudioMode mode);

    SaveDialog SavePD;
    SaveDialog SaveVD;
    SaveDialog SaveAD;
    TSaveForm* SaveForm() const { return m_saveForm.get(); }
    TWavForm* WavForm() const { return m_wavForm; }
    TGifForm* GifForm() const { return m_gifForm; }
    // The codec chooser of an AVI; the codec dialog unless replaced.
    std::function<std::optional<AviCodecChoice>(const TAVISettings&)> chooseCodec;

private:
    std::string soundOf(const std::string& file) const;
    Prompts& prompts() const { return *m_env.prompts; }

    Environment m_env;
    std::unique_ptr<TSaveForm> m_saveForm;
    QPointer<TWavForm> m_wavForm;
    QPointer<TGifForm> m_gifForm;
    std::string m_mergeTarget;
};

// The temporary files of a merge, in the program's temporary directory.
inline constexpr const char* ManagerTempVideo = "XoltTvx3MTempVideo.avi";
inline constexpr const char* ManagerTempSound = "XoltTvx3MTempVideo.wav";

} // namespace tvx
