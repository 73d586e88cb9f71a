#pragma once

#include "capture/CaptureEngine.h"
#include "capture/FrameClock.h"
#include "capture/FrameEncoder.h"
#include "capture/QueuedFrame.h"
#include "core/formats/WaveFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tvx {

class SoundRecorder;

// Where a recording's files go.
struct RecordingPlace {
    // The video is videoDirectory + dateName + ".boa" and its sound audioDirectory + the same
    // name + ".wav" (directories ending in "/"), both new: when either name is taken, both get
    // " (2)", " (3)" ... before the extension.
    std::string videoDirectory;
    std::string audioDirectory;
    std::string dateName;
    // When set, the files are exactly base + ".boa" and base + ".wav"; neither may exist yet.
    std::string base;
};

// What one recording is made of.
struct RecordingJob {
    CaptureTarget target;
    TFraction CaptureScale{1, 1};
    Smoothing smoothing = Smoothing::On;
    // The cursor is drawn into every frame; inverted while a mouse button is held when
    // clickNotify is on.
    bool drawCursor = false;
    bool clickNotify = false;
    std::uint32_t intervalMs = 100;
    EncodeMode encode = EncodeMode::After;
    // Sound is recorded beside the video in this format, when a sound recorder is given and can
    // start; otherwise the video is recorded alone.
    bool sound = false;
    TWaveFormat soundFormat;
    RecordingPlace place;
    EncoderLimits limits;
};

// A recording of the screen into a BOA file, with its sound: the shared core of the camera
// window and of tvx record. No window, no timer of its own: the program calls tick() from its
// frame timer (as often as it likes; the frames follow the clock, not the ticks) and watches the
// encoding finish after stop().
//
// The frames follow the wall clock: frame k shows the screen at start + k x interval. Ticks
// that were merged or came late leave frames whose time passed without a grab; those repeat the
// frame before them (a frame with no changed pixel costs a few bytes), so the video lasts as
// long as the recording did and stays in step with its sound.
//
// Grabbing never waits for the encoding, which runs on a thread of its own (FrameEncoder). The
// queued frames hold only their changed rows, encoding after the stop starts early once they
// hold EncoderLimits::earlyBytes, and beyond maxBytes no new picture is grabbed until the encoder
// has caught up: the memory stays bounded however long the recording.
class Recorder {
public:
    using Clock = FrameClock::Clock;
    using ClockFunction = std::function<Clock::time_point()>;
    enum class State {
        Idle,      // no recording, or its file finished and released
        Recording, // frames are grabbed
        Encoding,  // stopped; the rest of the frames is being written
    };

    static constexpr const char* Title = "Captured by Tarvex3";

    // `sound` may be null: videos are then recorded without sound. Tests hand in their own clock.
    Recorder(CaptureEngine& engine, SoundRecorder* sound, ClockFunction clock = Clock::now);
    // A recording still under way is abandoned (see abandon()).
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts a recording: finds the area, creates the files, writes the header, starts the sound
    // (a sound that cannot start is left out: soundError() says why) and starts the clock. Throws
    // EmptyAreaError, CaptureTooLargeError or AreaTooSmallError for a target that cannot be
    // recorded, and Error when a file cannot be made; nothing is left behind then. Refused with
    // an Error while a recording is under way or still being encoded.
    void start(const RecordingJob& job);
    // Grabs the frame that is due now, if any, and queues the frames missed before it.
    void tick(bool mouseButtonHeld);
    // When the recording's clock started, and when its next frame is due.
    Clock::time_point startTime() const { return m_frameClock.start(); }
    Clock::time_point nextFrameTime() const;
    // Stops the sound (its file complete), queues the frames due until now and lets the encoder
    // write the rest and close the file. Nothing happens unless recording.
    void stop();
    // Stopped and the file is closed (completely, or with the frames written before a failure).
    bool encodingDone() const;
    // Waits up to `limit` for encodingDone().
    bool waitEncodingDone(std::chrono::milliseconds limit);
    // Why the encoding stopped early (a full disk, say), once it has.
    std::optional<std::string> encodingError() const;
    // Back to Idle once the encoding is done.
    void release();
    // After a failure: the sound stops, the frames still queued are dropped, and the file is
    // closed with the frames written so far; errors are ignored. Back to Idle.
    void abandon();

    State state() const { return m_state; }
    // The encoding mode of the last recording, as chosen at its start.
    EncodeMode encodeMode() const { return m_job.encode; }
    // The files of the last recording. The sound file is named whenever sound was asked for,
    // even when it could not start.
    const std::string& videoFile() const { return m_videoFile; }
    const std::string& audioFile() const { return m_audioFile; }
    bool soundRecorded() const { return m_soundStarted; }
    const std::string& soundError() const { return m_soundError; }
    // The screen rectangle grabbed (for the around-mouse target: where it started).
    const Rect& area() const { return m_area; }
    Size videoSize() const { return m_videoSize; }

    // Frames in the video so far (grabbed and repeated), grabs actually made, frames written.
    std::int32_t framesCaptured() const { return std::int32_t(m_framesCaptured); }
    std::int64_t framesGrabbed() const { return m_framesGrabbed; }
    std::int32_t framesEncoded() const;
    // The most frames that waited for the encoder at once.
    std::size_t largestQueue() const { return m_largestQueue; }

private:
    void grabFrame(bool mouseButtonHeld);
    void repeatFrames(std::int64_t count);
    void queue(QueuedFrame frame);
    void createFiles(const RecordingPlace& place, bool sound);
    void removeFiles();

    CaptureEngine& m_engine;
    SoundRecorder* m_sound;
    ClockFunction m_clock;

    State m_state = State::Idle;
    RecordingJob m_job;
    Rect m_area;
    Size m_videoSize;
    FrameClock m_frameClock;
    std::unique_ptr<FrameRows> m_rows;
    std::unique_ptr<FileStream> m_file; // between creation and the encoder taking it
    std::unique_ptr<FrameEncoder> m_encoder;
    std::string m_videoFile;
    std::string m_audioFile;
    bool m_soundStarted = false;
    std::string m_soundError;
    std::int64_t m_framesCaptured = 0;
    std::int64_t m_framesGrabbed = 0;
    std::int32_t m_framesEncoded = 0; // once the encoder is gone
    std::size_t m_largestQueue = 0;
};

} // namespace tvx
