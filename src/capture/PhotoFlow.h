#pragma once

#include "capture/CaptureEngine.h"

#include <cstdint>
#include <string>

namespace tvx {

// One photo: what to grab and how, how long to wait before the grab, where to save it.
struct PhotoJob {
    // options.cursor is Normal or None; it turns Inverted at the grab while a mouse button is
    // held, when clickNotify is on.
    PhotoOptions options;
    bool clickNotify = false;
    // Milliseconds between the start of take() and the grab, so that the hidden windows are gone
    // from the screen.
    std::uint32_t waitMs = 0;
    // Saved as directory + DateFileName() + ".bmp", never replacing a photo; or, when `file` is
    // set, as exactly that file.
    std::string directory;
    std::string file;
};

// What the program around a photo does at each step. The camera window hides and shows itself,
// keeps repainting while it waits, shows messages in boxes and the picture in its display;
// tvx shot sleeps and writes to its streams. wait and message must be given; the rest do nothing
// unless the program has something to do there.
class PhotoHooks {
public:
    virtual ~PhotoHooks() = default;

    // The program's windows leave the screen; returns whether its main window was showing.
    virtual bool hideWindows() { return false; }
    // Waits that long, letting the screen catch up meanwhile.
    virtual void wait(std::uint32_t ms) = 0;
    // The screen is about to be copied (or the window under the target point looked up): what
    // came up on it since the windows left it, such as a hint under a resting pointer, leaves it
    // too, and the screen catches up.
    virtual void beforeGrab() {}
    // Whether a mouse button is held anywhere on the desktop at this moment.
    virtual bool mouseButtonHeld() { return false; }
    // The screen is copied: windows hidden only for the grab may come back; the capture is no
    // longer busy while the picture is scaled and saved.
    virtual void grabbed() {}
    // After each row of an averaging contraction, so that a window stays responsive.
    virtual void keepResponsive() {}
    // A message for the user: why the photo is refused, or that it goes on unscaled.
    virtual void message(const std::string& text) = 0;
    // The finished picture, before it is saved.
    virtual void showPhoto(const Bitmap& picture) { (void)picture; }
    // The photo is over, taken or refused: back to the idle state.
    virtual void finished() {}
    // Just before the save: the program may let its windows repaint.
    virtual void beforeSave() {}
    // The photo was saved at this path.
    virtual void saved(const std::string& path) { (void)path; }
};

// The photo flow of the camera window and of tvx shot: hide, wait, grab, scale, show, save. Each
// failure is handled once, here:
// - a target that cannot be photographed (no window at the point, an empty area, a picture
//   beyond the limit, a scale that leaves no pixel) is refused before the grab: finished, then
//   the reason as a message, and nothing is saved;
// - a scale that fails otherwise (no memory for an enlargement) is a message, and the photo goes
//   on unscaled;
// - an error while saving, or one of the machine (no screen to copy), is thrown to the caller,
//   the state already idle when it comes from the save.
class PhotoFlow {
public:
    PhotoFlow(CaptureEngine& engine, PhotoHooks& hooks) : m_engine(engine), m_hooks(hooks) {}

    // The shutter's part: the windows leave the screen before any timing. Returns whether the
    // main window was showing, to be shown again when the photo is over.
    bool start() { return m_hooks.hideWindows(); }

    // Waits, grabs, scales, shows and saves the photo; returns the path it was saved at, or an
    // empty text when the photo was refused.
    std::string take(const PhotoJob& job);

private:
    std::string refuse(const std::string& reason);

    CaptureEngine& m_engine;
    PhotoHooks& m_hooks;
};

} // namespace tvx
