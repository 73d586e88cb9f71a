#include "TutorialLesson.h"

#include "core/Error.h"
#include "core/io/LittleEndian.h"

#include <algorithm>

namespace tvx {

namespace {

constexpr const char* InvalidFile = "Invalid file.";

} // namespace

TutorialLesson::TutorialLesson(const std::string& path) {
    try {
        m_stream = std::make_unique<FileStream>(path, FileStream::Mode::OpenRead);
        m_file = std::make_unique<TutorialFile>(*m_stream);
        open(m_screen, m_file->Screen());
        open(m_mouse, m_file->Mouse());
    } catch (const Error&) {
        // Whatever went wrong, the player says one thing about a lesson it cannot play.
        throw Error(InvalidFile);
    }
}

void TutorialLesson::open(TBOA& decoder, TPartStream& part) {
    part.setPosition(0);
    decoder.SetStream(&part);
    decoder.OpenRead();
    decoder.ReadFrame();
}

LessonSizes TutorialLesson::sizes() const {
    return {m_file->Scale(),
            {m_screen.Width(), m_screen.Height()},
            {m_mouse.Width(), m_mouse.Height()}};
}

std::int32_t TutorialLesson::drawInterval() const {
    return std::min(m_screen.Interval(), m_mouse.Interval());
}

Point TutorialLesson::nextTrackPoint() {
    std::uint8_t record[MousePoint::Size];
    if (m_file->Track().read(record, sizeof record) == sizeof record)
        m_trackPoint = {le::u16(record), le::u16(record + 2)};
    return m_trackPoint;
}

void TutorialLesson::rewind() {
    m_screen.CloseRead();
    m_mouse.CloseRead();
    open(m_screen, m_file->Screen());
    open(m_mouse, m_file->Mouse());
    m_file->Track().setPosition(0);
}

} // namespace tvx
