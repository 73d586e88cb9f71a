#pragma once

#include "capture/QueuedFrame.h"
#include "core/formats/TBOA.h"
#include "core/io/FileStream.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tvx {

// When the frames of a recording are written: as they come ("Process frames while recording"),
// or after the stop.
enum class EncodeMode { During, After };

// How much a recording may hold in memory, and how often its file is made readable.
struct EncoderLimits {
    // Encoding after the stop still starts early once the queued frames hold this much, so that
    // a long recording does not fill the memory; the user still sees the rest encoded after
    // the stop.
    std::size_t earlyBytes = std::size_t(96) << 20;
    // Beyond this the recorder grabs no new picture and repeats the last frame instead, until
    // the encoder has caught up: the time stays right, the memory bounded.
    std::size_t maxBytes = std::size_t(192) << 20;
    // The compressed data is flushed to the file this often (at a frame boundary), so that a
    // recording cut off by a crash decodes up to the last flush.
    std::chrono::milliseconds flushEvery{1000};
};

// The header of a video file.
struct VideoHeader {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int32_t interval = 100;
    std::string title;
};

// Writes a recording's BOA file on a thread of its own, frame by frame in the order they were
// queued, exactly as TBOA's OpenWrite, WriteFrame and CloseWrite write them. The recorder
// queues frames without ever waiting for the encoding; the encoder's thread runs at a lower
// priority than the grabbing one.
//
// The header is written (and flushed) by the constructor, so a file that cannot be written
// fails the start. A failure later (a full disk) stops the encoding: the file is closed with the
// frames written so far, the queue is emptied and error() tells why.
class FrameEncoder {
public:
    FrameEncoder(FileStream file, const VideoHeader& header, EncodeMode mode,
                 const EncoderLimits& limits = {});
    // Abandons the encoding: frames still queued are dropped and the file is closed with what was
    // written, errors ignored.
    ~FrameEncoder();
    FrameEncoder(const FrameEncoder&) = delete;
    FrameEncoder& operator=(const FrameEncoder&) = delete;

    // Queues one frame (dropped after a failure). Never waits for the encoding.
    void push(QueuedFrame frame);
    // No more frames come: the rest is encoded and the file is closed.
    void finish();
    // Drops the frames still queued, closes the file with the frames written so far and waits
    // for that. Errors are ignored.
    void abandon();

    // The file is closed (all frames written, or a failure).
    bool finished() const { return m_finished.load(); }
    // Waits up to `limit` for finished().
    bool waitFinished(std::chrono::milliseconds limit);
    // Why the encoding stopped early, once it has.
    std::optional<std::string> error() const;

    std::int32_t framesEncoded() const { return m_framesEncoded.load(); }
    std::size_t queuedBytes() const { return m_queuedBytes.load(); }
    std::size_t queueLength() const;
    const std::string& path() const { return m_path; }

private:
    void run();
    bool mayEncode() const; // under m_mutex
    void closeFile(bool reportErrors);

    const std::string m_path;
    FileStream m_file;
    TBOA m_boa;
    const EncodeMode m_mode;
    const EncoderLimits m_limits;
    Bitmap m_picture; // the frame last taken from the queue, whole

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<QueuedFrame> m_queue;
    bool m_finishing = false;
    bool m_abandoning = false;
    std::optional<std::string> m_error;

    std::atomic<bool> m_finished{false};
    std::atomic<std::int32_t> m_framesEncoded{0};
    std::atomic<std::size_t> m_queuedBytes{0};
    std::thread m_thread;
};

} // namespace tvx
