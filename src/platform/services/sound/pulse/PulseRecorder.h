#pragma once

#include "platform/services/sound/SoundRecorder.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct pa_mainloop_api;
struct pa_stream;
struct pa_time_event;

namespace tvx {
class WaveFileWriter;
}

namespace tvx::pulse {

class PulseConnection;

// Records the default input (the server's default source, or the one $PULSE_SOURCE or the
// client configuration names) through a record stream on the shared connection, beside the
// player's stream. The server converts the input to the file's format.
//
// The samples go to the file straight from the server library's buffers on the connection's
// thread as they arrive (a tenth of a second at a time), so the recording holds no memory of its
// own; a disk too slow for even that makes the server drop input, never the program grow. A
// write the disk refuses ends the recording at once, with the file completed and the reason
// kept for failure().
class PulseRecorder : public SoundRecorder {
public:
    // How long start() waits for the server to set up the input: a server that accepted the
    // connection answers in milliseconds; this only guards against one that hangs.
    static constexpr std::chrono::milliseconds StartLimit{3000};

    explicit PulseRecorder(PulseConnection& connection);
    // Stops a recording still running and completes its file.
    ~PulseRecorder() override;
    PulseRecorder(const PulseRecorder&) = delete;
    PulseRecorder& operator=(const PulseRecorder&) = delete;

    void start(const std::string& path, const TWaveFormat& format) override;
    void stop() override;
    bool recording() const override;
    std::int64_t framesWritten() const override;
    std::string failure() const override;

private:
    struct StreamRelease {
        void operator()(pa_stream* stream) const;
    };

    // Under the connection's lock:
    void connectStream();
    void readSound();
    void alignStart();
    void keepTimeUntil(std::uint64_t now);
    void writeSilence(std::size_t size);
    void fail(const std::string& reason);
    void completeFile();

    static void stateChanged(pa_stream* stream, void* self);
    static void readable(pa_stream* stream, std::size_t size, void* self);
    static void timeUp(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                       void* self);

    PulseConnection& m_connection;
    std::unique_ptr<pa_stream, StreamRelease> m_stream;
    std::unique_ptr<WaveFileWriter> m_file;
    std::uint64_t m_headerUpdatedAt = 0; // data bytes the header counted at its last update
    std::int64_t m_frames = 0;
    std::string m_failure;
    bool m_started = false; // the stream became ready: a failure now ends a running recording
    bool m_ended = false;   // ended by itself: nothing more is written
    bool m_timeUp = false;
    bool m_aligned = false;      // the gap before the first samples is filled
    std::uint64_t m_readyAt = 0; // when the input started, on the server library's clock (us)
};

} // namespace tvx::pulse
