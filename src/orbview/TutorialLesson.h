#pragma once

#include "PictureArrangement.h"

#include "core/formats/TBOA.h"
#include "core/formats/TutorialFile.h"
#include "core/io/FileStream.h"

#include <memory>
#include <string>

namespace tvx {

// One loaded lesson of the tutorial player, without a window: the open tutorial file, the two
// animations decoding through their part streams over it, and the mouse track read one record a
// picture. Its file stays open while it lives, since the animations are read from it as they play.
class TutorialLesson {
public:
    // Opens the lesson and decodes the first frame of each animation. Throws Error "Invalid
    // file." for anything that keeps it from playing.
    explicit TutorialLesson(const std::string& path);

    const std::string& description() const { return m_file->Description(); }
    bool hasSound() const { return m_file->HasSound(); }
    const std::vector<std::uint8_t>& sound() const { return m_file->Sound(); }
    LessonSizes sizes() const;

    // Frame intervals in ms; the picture is composed at the faster of the two.
    std::int32_t screenInterval() const { return m_screen.Interval(); }
    std::int32_t mouseInterval() const { return m_mouse.Interval(); }
    std::int32_t drawInterval() const;

    // Decode the next frame; false when the animation has ended. Damaged data throws Error.
    bool advanceScreen() { return m_screen.ReadFrame() >= 0; }
    bool advanceMouse() { return m_mouse.ReadFrame() >= 0; }
    const Bitmap& screenPicture() const { return m_screen.Bitmap(); }
    const Bitmap& mousePicture() const { return m_mouse.Bitmap(); }

    // The next record of the mouse track. A track that runs out before the animations end keeps
    // its last place (the top left corner when it has none at all).
    Point nextTrackPoint();

    // Back to the start: both animations reopened at their first frame, the track at its first
    // record.
    void rewind();

private:
    static void open(TBOA& decoder, TPartStream& part);

    std::unique_ptr<FileStream> m_stream;
    std::unique_ptr<TutorialFile> m_file;
    TBOA m_screen;
    TBOA m_mouse;
    Point m_trackPoint;
};

} // namespace tvx
