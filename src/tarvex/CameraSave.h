#pragma once

#include "appshell/Prompts.h"
#include "export/TAVICompressor.h"

#include <functional>
#include <optional>

namespace tvx {

class TGifForm;
class TMainForm;

// The camera window's Save: the photo on display, or the video recorded last, in a format the
// user picks, with the window's saving gauge and labels while it runs (Esc cancels a video).
// Errors are not caught here: they reach the program's handler, after the window has got its
// normal look back and every partial or temporary file is gone.
class CameraSave {
public:
    CameraSave(TMainForm& form, Prompts& prompts);
    ~CameraSave();
    CameraSave(const CameraSave&) = delete;
    CameraSave& operator=(const CameraSave&) = delete;

    // The photo in photo mode, the video in video mode; nothing when the display is empty or
    // a save is running already.
    void Save();

    // The save dialogs, which keep their folder, name and filter from one save to the next.
    SaveDialog SaveD;
    SaveDialog SaveVD;
    SaveDialog SaveAD;
    TGifForm* GifForm;
    // The codec chooser of an AVI; the codec dialog unless replaced.
    std::function<std::optional<AviCodecChoice>(const TAVISettings&)> chooseCodec;

private:
    void savePhoto();
    void saveVideo();

    TMainForm& m_form;
    Prompts& m_prompts;
    bool m_saving = false;
};

// The temporary AVI of a merge, in the program's temporary directory.
inline constexpr const char* CameraTempVideo = "XoltTvx3TempVideo.avi";

} // namespace tvx
