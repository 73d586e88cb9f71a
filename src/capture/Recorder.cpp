/*
 * Drives one recording through the states Idle, Recording and Encoding. start checks the size,
 * creates the files and the encoder, and starts the frame clock. Each tick queues as many frames
 * as the clock says are due, grabbing one and queuing the missed or throttled ones empty. stop
 * pads the video to its length and finishes the encoder, and release or abandon return to Idle.
 * Sound runs alongside through the optional SoundRecorder; its failure only records an error.
 */
#include "capture/Recorder.h"

#include "capture/FitPicture.h"
#include "core/Error.h"
#include "core/image/PictureLimit.h"
#include "core/settings/DateFileName.h"
#include "platform/services/sound/SoundRecorder.h"

#include <limits>
#include <unistd.h>

namespace tvx {

Recorder::Recorder(CaptureEngine& engine, SoundRecorder* sound, ClockFunction clock)
    : m_engine(engine), m_sound(sound), m_clock(std::move(clock)) {}

// A recorder destroyed mid-recording or mid-encoding abandons, so its encoder thread is stopped
// and its file closed.
Recorder::~Recorder() {
    if (m_state != State::Idle) abandon();
}

void Recorder::start(const RecordingJob& job) {
    // Refused before any member changes, so the recording under way is untouched.
    if (m_state != State::Idle) throw Error("A recording is still under way");
    const Rect area = m_engine.targetArea(job.target, CaptureKind::Recording);
    CaptureEngine::checkPictureSize(area, job.CaptureScale, job.smoothing);
    const Size size =
        ScaledSize({int(area.width()), int(area.height())}, job.CaptureScale, job.smoothing);
    // The file keeps its size in 16 bits, and the players read no more than their limit.
    if (size.width > std::numeric_limits<std::uint16_t>::max() ||
        size.height > std::numeric_limits<std::uint16_t>::max() ||
        !fitsPictureLimit(size.width, size.height))
        throw CaptureTooLargeError();

    // Members are reset only after the size checks pass, so a refused start leaves the last
    // framesEncoded readable.
    m_job = job;
    m_area = area;
    m_videoSize = size;
    m_videoFile.clear();
    m_audioFile.clear();
    m_soundStarted = false;
    m_soundError.clear();
    m_framesCaptured = 0;
    m_framesGrabbed = 0;
    m_framesEncoded = 0;
    m_largestQueue = 0;

    const bool sound = job.sound;
    createFiles(job.place, sound);
    try {
        VideoHeader header;
        header.width = std::uint16_t(size.width);
        header.height = std::uint16_t(size.height);
        // Clamped so that a huge interval fits the header: 3,000,000,000 ms becomes INT32_MAX.
        header.interval = std::int32_t(std::min<std::uint32_t>(job.intervalMs, INT32_MAX));
        header.title = Title;
        // The open file moves into the encoder, whose constructor writes the header; m_file is
        // then left holding a moved-from stream and is reset.
        m_encoder =
            std::make_unique<FrameEncoder>(std::move(*m_file), header, job.encode, job.limits);
        m_file.reset();
        m_rows = std::make_unique<FrameRows>(size.width, size.height);
    } catch (...) {
        m_encoder.reset();
        m_file.reset();
        removeFiles();
        throw;
    }

    // Sound failures never stop the start; the video records alone and m_soundError holds the
    // reason.
    if (sound) {
        if (!m_sound) {
            m_soundError = "No sound recorder";
        } else {
            try {
                m_sound->start(m_audioFile, job.soundFormat);
                m_soundStarted = true;
            } catch (const std::exception& error) {
                // The video goes on alone.
                m_soundError = error.what();
            }
        }
    }
    // The clock starts only after the files and the sound are ready, so set-up time is not counted
    // as video time.
    m_frameClock = FrameClock(m_clock(), std::chrono::milliseconds(job.intervalMs));
    m_state = State::Recording;
}

void Recorder::createFiles(const RecordingPlace& place, bool sound) {
    // With a base name the video file is created exclusively, so an existing file fails the start
    // instead of being overwritten.
    if (!place.base.empty()) {
        m_videoFile = place.base + ".boa";
        if (sound) m_audioFile = place.base + ".wav";
        m_file = std::make_unique<FileStream>(m_videoFile, FileStream::Mode::CreateExclusive);
        return;
    }
    std::vector<SavePlace> places{{place.videoDirectory, ".boa"}};
    if (sound) places.push_back({place.audioDirectory, ".wav"});
    // The created files come back in the order of places: the video first, then the sound.
    DateFiles created = CreateDateFiles(place.dateName, places);
    m_videoFile = created.files[0].path();
    m_file = std::make_unique<FileStream>(std::move(created.files[0]));
    if (sound) {
        // The name is the video's; the sound recorder makes its own file under it.
        m_audioFile = created.files[1].path();
        created.files[1].close();
        ::unlink(m_audioFile.c_str());
    }
}

void Recorder::removeFiles() {
    if (!m_videoFile.empty()) ::unlink(m_videoFile.c_str());
}

void Recorder::tick(bool mouseButtonHeld) {
    if (m_state != State::Recording) return;
    // Nothing is queued until a new frame is due. With 2 captured and 5 due, missed is 2: two
    // repeats are queued, and the newest due frame gets the fresh grab.
    const std::int64_t due = m_frameClock.framesDue(m_clock());
    if (due <= m_framesCaptured) return;
    const std::int64_t missed = due - m_framesCaptured - 1;
    // Frames whose time passed without a grab show the frame before them; the very first
    // frames, having none before them, show the first grab.
    const bool first = m_framesCaptured == 0;
    // On the first tick the grab comes before the repeats, since there is no earlier frame to
    // repeat.
    if (!first) repeatFrames(missed);
    // Over the memory limit an empty frame is queued instead of a grab, keeping the timing while
    // the queue stops growing.
    if (!first && m_encoder->queuedBytes() > m_job.limits.maxBytes)
        repeatFrames(1); // the encoder must catch up first
    else
        grabFrame(mouseButtonHeld);
    if (first) repeatFrames(missed);
}

void Recorder::grabFrame(bool mouseButtonHeld) {
    Rect area = m_area;
    // The around-mouse area follows the cursor frame by frame; the others stay where they began.
    if (m_job.target.type == CaptureType::AroundMouse)
        area = m_engine.targetArea(m_job.target, CaptureKind::Recording);
    Bitmap picture =
        m_engine.grab(area, cursorDrawing(m_job.drawCursor, m_job.clickNotify, mouseButtonHeld));
    ++m_framesGrabbed;
    // A scaling failure is swallowed; FitPicture still brings the picture to the video size that
    // changedRows requires.
    try {
        ScaleImage(picture, m_job.CaptureScale, m_job.smoothing);
    } catch (const std::exception&) {
        // Out of memory for an enlargement, say: the frame goes on as grabbed, fitted below.
    }
    FitPicture(picture, m_videoSize.width, m_videoSize.height);
    queue(m_rows->changedRows(picture));
}

void Recorder::repeatFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i)
        queue(QueuedFrame{});
}

void Recorder::queue(QueuedFrame frame) {
    m_encoder->push(std::move(frame));
    ++m_framesCaptured;
    // Kept only as a statistic of the deepest queue seen.
    m_largestQueue = std::max(m_largestQueue, m_encoder->queueLength());
}

Recorder::Clock::time_point Recorder::nextFrameTime() const {
    // The frame after those already captured: with 5 captured, frame 6's time.
    return m_frameClock.frameTime(m_framesCaptured + 1);
}

void Recorder::stop() {
    if (m_state != State::Recording) return;
    // Read before the sound is stopped, so the time stopping it takes does not lengthen the video.
    const std::int64_t due = m_frameClock.framesDue(m_clock());
    if (m_soundStarted) {
        try {
            m_sound->stop();
        } catch (const std::exception& error) {
            m_soundError = error.what();
        }
    }
    // The video lasts as long as the recording did. One that never grabbed stays empty.
    if (m_framesCaptured > 0 && due > m_framesCaptured) repeatFrames(due - m_framesCaptured);
    m_encoder->finish();
    // The row tracker is no longer needed once no frames come.
    m_rows.reset();
    m_state = State::Encoding;
}

bool Recorder::encodingDone() const {
    return m_state == State::Encoding && m_encoder && m_encoder->finished();
}

bool Recorder::waitEncodingDone(std::chrono::milliseconds limit) {
    if (m_state != State::Encoding || !m_encoder) return false;
    return m_encoder->waitFinished(limit);
}

std::optional<std::string> Recorder::encodingError() const {
    return m_encoder ? m_encoder->error() : std::nullopt;
}

std::int32_t Recorder::framesEncoded() const {
    return m_encoder ? m_encoder->framesEncoded() : m_framesEncoded;
}

void Recorder::release() {
    // Only a finished encoder is released; its count is saved first, since framesEncoded() falls
    // back to it once the encoder is gone.
    if (m_state != State::Encoding || !encodingDone()) return;
    m_framesEncoded = m_encoder->framesEncoded();
    m_encoder.reset();
    m_state = State::Idle;
}

void Recorder::abandon() {
    // Sound is stopped only while recording, since stop() has already stopped it in Encoding; its
    // errors are ignored here.
    if (m_state == State::Recording && m_soundStarted) {
        try {
            m_sound->stop();
        } catch (...) {
        }
    }
    if (m_encoder) {
        // Waits for the encoder to drop its queue and close the file before its count is read.
        m_encoder->abandon();
        m_framesEncoded = m_encoder->framesEncoded();
    }
    m_encoder.reset();
    m_rows.reset();
    m_state = State::Idle;
}

} // namespace tvx
