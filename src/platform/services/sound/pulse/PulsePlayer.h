#pragma once

#include "platform/services/sound/SoundPlayer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct pa_defer_event;
struct pa_mainloop_api;
struct pa_operation;
struct pa_stream;

namespace tvx::pulse {

class PulseConnection;

// Plays each sound through a playback stream of its own on the shared connection: the whole
// sound is handed to the server as fast as it asks for it, then drained, and the stream is let
// go as soon as the server has played it. A new sound or stop() drops the stream at once.
class PulsePlayer : public SoundPlayer {
public:
    explicit PulsePlayer(PulseConnection& connection);
    ~PulsePlayer() override;
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    void play(const TWave& wave) override;
    void stop() override;
    bool playing() override;
    std::optional<std::int64_t> audibleFrame() override;

private:
    struct StreamRelease {
        void operator()(pa_stream* stream) const;
    };
    struct OperationCancel {
        void operator()(pa_operation* operation) const;
    };

    // Under the connection's lock:
    void release();
    void writeSound(std::size_t wanted);

    static void stateChanged(pa_stream* stream, void* self);
    static void writable(pa_stream* stream, std::size_t wanted, void* self);
    static void drained(pa_stream* stream, int success, void* self);
    static void releaseFinished(pa_mainloop_api* api, pa_defer_event* event, void* self);

    PulseConnection& m_connection;
    std::unique_ptr<pa_stream, StreamRelease> m_stream;
    std::unique_ptr<pa_operation, OperationCancel> m_drain;
    // Lets a finished stream go from the loop's thread, outside the callbacks of the stream.
    pa_defer_event* m_releaseEvent = nullptr;
    std::vector<std::uint8_t> m_sound;
    std::size_t m_written = 0;
    std::int64_t m_frames = 0; // of the sound playing
    std::uint32_t m_rate = 0;  // its sample frames a second
    bool m_finished = true;
};

} // namespace tvx::pulse
