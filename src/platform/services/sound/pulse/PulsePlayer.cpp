#include "PulsePlayer.h"

#include "PulseConnection.h"

#include "core/Error.h"
#include "core/formats/TWave.h"

#include <pulse/channelmap.h>
#include <pulse/mainloop-api.h>
#include <pulse/operation.h>
#include <pulse/sample.h>
#include <pulse/stream.h>

#include <algorithm>

namespace tvx::pulse {

namespace {

constexpr std::uint16_t IeeeFloatTag = 3;

// The server's description of the wave's samples; throws for what it cannot play.
pa_sample_spec sampleSpecOf(const TWaveFormat& format) {
    pa_sample_spec sampleFormat{PA_SAMPLE_INVALID, format.samplesPerSec, std::uint8_t(0)};
    if (format.formatTag == TWaveFormat::Pcm) {
        switch (format.bitsPerSample) {
        case 8:
            sampleFormat.format = PA_SAMPLE_U8;
            break; // 8-bit wave samples are unsigned
        case 16:
            sampleFormat.format = PA_SAMPLE_S16LE;
            break;
        case 24:
            sampleFormat.format = PA_SAMPLE_S24LE;
            break;
        case 32:
            sampleFormat.format = PA_SAMPLE_S32LE;
            break;
        default:
            break;
        }
    } else if (format.formatTag == IeeeFloatTag && format.bitsPerSample == 32) {
        sampleFormat.format = PA_SAMPLE_FLOAT32LE;
    }
    if (format.channels <= PA_CHANNELS_MAX) sampleFormat.channels = std::uint8_t(format.channels);
    if (!pa_sample_spec_valid(&sampleFormat))
        throw Error("Cannot play sound in this format (" + WaveFormatText(format) + ").");
    return sampleFormat;
}

} // namespace

void PulsePlayer::StreamRelease::operator()(pa_stream* stream) const {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulsePlayer::OperationCancel::operator()(pa_operation* operation) const {
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
    pa_operation_unref(operation);
}

PulsePlayer::PulsePlayer(PulseConnection& connection) : m_connection(connection) {
    PulseConnection::Lock lock(m_connection);
    pa_mainloop_api* api = m_connection.api();
    m_releaseEvent = api->defer_new(api, releaseFinished, this);
    if (!m_releaseEvent) throw Error("Could not start the sound client.");
    api->defer_enable(m_releaseEvent, 0);
}

PulsePlayer::~PulsePlayer() {
    PulseConnection::Lock lock(m_connection);
    release();
    m_connection.api()->defer_free(m_releaseEvent);
}

void PulsePlayer::play(const TWave& wave) {
    const pa_sample_spec sampleFormat = sampleSpecOf(wave.Format());
    const std::size_t frame = pa_frame_size(&sampleFormat);
    // A last frame cut short by the end of the data chunk is left out.
    std::vector<std::uint8_t> sound(wave.Data(), wave.Data() + wave.DataSize() / frame * frame);

    PulseConnection::Lock lock(m_connection);
    if (!m_connection.ready())
        throw Error("Lost the connection to the sound server: " + m_connection.lastError());
    release();
    if (sound.empty()) return;

    pa_channel_map channels;
    pa_channel_map_init_extend(&channels, sampleFormat.channels, PA_CHANNEL_MAP_DEFAULT);
    std::unique_ptr<pa_stream, StreamRelease> stream(
        pa_stream_new(m_connection.context(), "Sound", &sampleFormat, &channels));
    if (!stream) throw Error("Cannot play the sound: " + m_connection.lastError());
    pa_stream_set_state_callback(stream.get(), stateChanged, this);
    pa_stream_set_write_callback(stream.get(), writable, this);
    // The server's own buffering: the whole sound is there long before it is due, and the
    // drain at its end starts a sound shorter than the server's start threshold. The timing
    // flags keep the stream's playback clock current for audibleFrame(), between the server's
    // reports too; they change nothing of what is played.
    const auto flags =
        pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream.get(), nullptr, nullptr, flags, nullptr, nullptr) < 0)
        throw Error("Cannot play the sound: " + m_connection.lastError());
    m_stream = std::move(stream);
    m_sound = std::move(sound);
    m_written = 0;
    m_frames = std::int64_t(m_sound.size() / frame);
    m_rate = sampleFormat.rate;
    m_finished = false;
}

void PulsePlayer::stop() {
    PulseConnection::Lock lock(m_connection);
    release();
}

bool PulsePlayer::playing() {
    PulseConnection::Lock lock(m_connection);
    return m_stream && !m_finished;
}

std::optional<std::int64_t> PulsePlayer::audibleFrame() {
    PulseConnection::Lock lock(m_connection);
    if (!m_stream || m_finished) return std::nullopt;
    pa_usec_t played = 0;
    // Fails until the server's first timing report has arrived.
    if (pa_stream_get_time(m_stream.get(), &played) < 0) return std::nullopt;
    // The clock runs on through the silence after the last sample while the drain completes.
    const std::uint64_t frame = std::uint64_t(played) * m_rate / 1000000u;
    return std::int64_t(std::min<std::uint64_t>(frame, std::uint64_t(m_frames)));
}

void PulsePlayer::release() {
    m_drain.reset();
    m_stream.reset();
    m_sound.clear();
    m_sound.shrink_to_fit();
    m_written = 0;
    m_frames = 0;
    m_finished = true;
}

void PulsePlayer::writeSound(std::size_t wanted) {
    if (m_written < m_sound.size() && wanted > 0) {
        const std::size_t part = std::min(wanted, m_sound.size() - m_written);
        // Copied by the server library, so the sound may go while the copy plays.
        if (pa_stream_write(m_stream.get(), m_sound.data() + m_written, part, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            m_finished = true;
            return;
        }
        m_written += part;
    }
    if (m_written == m_sound.size() && !m_drain) {
        m_drain.reset(pa_stream_drain(m_stream.get(), drained, this));
        if (!m_drain) m_finished = true;
    }
}

void PulsePlayer::stateChanged(pa_stream* stream, void* self) {
    auto* player = static_cast<PulsePlayer*>(self);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) return;
    // Failed (the server went away, or refused the stream): nothing more will be played.
    player->m_finished = true;
    player->m_connection.api()->defer_enable(player->m_releaseEvent, 1);
}

void PulsePlayer::writable(pa_stream*, std::size_t wanted, void* self) {
    static_cast<PulsePlayer*>(self)->writeSound(wanted);
}

void PulsePlayer::drained(pa_stream*, int, void* self) {
    auto* player = static_cast<PulsePlayer*>(self);
    player->m_finished = true;
    player->m_connection.api()->defer_enable(player->m_releaseEvent, 1);
}

void PulsePlayer::releaseFinished(pa_mainloop_api* api, pa_defer_event* event, void* self) {
    api->defer_enable(event, 0);
    auto* player = static_cast<PulsePlayer*>(self);
    // A sound started since is left playing.
    if (player->m_finished) player->release();
}

} // namespace tvx::pulse
