#include "PulseRecorder.h"

#include "PulseConnection.h"

#include "core/Error.h"
#include "core/formats/WaveFileWriter.h"

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/def.h>
#include <pulse/error.h>
#include <pulse/mainloop-api.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

namespace tvx::pulse {

namespace {

// How much sound the server hands over at a time: small enough that a killed program loses
// little, large enough that the connection's thread wakes only ten times a second.
constexpr pa_usec_t FragmentUsec = 100 * PA_USEC_PER_MSEC;

// The server's description of one of the standard formats; throws for any other.
pa_sample_spec sampleSpecOf(const TWaveFormat& format) {
    const int number = StandardFormatNumber(format);
    if (number == 0 || format != StandardWaveFormat(number))
        throw Error("Cannot record sound in this format (" + WaveFormatText(format) + ").");
    // 8-bit wave samples are unsigned, 16-bit ones signed little-endian.
    return {format.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, format.samplesPerSec,
            std::uint8_t(format.channels)};
}

} // namespace

void PulseRecorder::StreamRelease::operator()(pa_stream* stream) const {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseRecorder::PulseRecorder(PulseConnection& connection) : m_connection(connection) {}

PulseRecorder::~PulseRecorder() {
    stop();
}

void PulseRecorder::start(const std::string& path, const TWaveFormat& format) {
    const pa_sample_spec sampleFormat = sampleSpecOf(format);

    PulseConnection::Lock lock(m_connection);
    if (m_stream && !m_ended) throw Error("A sound recording is running already.");
    if (!m_connection.ready())
        throw Error("Lost the connection to the sound server: " + m_connection.lastError());
    // What a recording that ended by itself left; its file is complete already.
    m_stream.reset();
    m_failure.clear();
    m_frames = 0;
    m_headerUpdatedAt = 0;
    m_started = false;
    m_ended = false;
    m_aligned = false;

    m_file =
        std::make_unique<WaveFileWriter>(path, StandardWaveFormat(StandardFormatNumber(format)));
    try {
        pa_channel_map channels;
        pa_channel_map_init_extend(&channels, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX);
        m_stream.reset(
            pa_stream_new(m_connection.context(), "Recording", &sampleFormat, &channels));
        if (!m_stream) throw Error("Cannot record sound: " + m_connection.lastError());
        connectStream();
    } catch (const Error&) {
        m_stream.reset();
        m_file->discard();
        m_file.reset();
        throw;
    }
}

void PulseRecorder::connectStream() {
    pa_stream* stream = m_stream.get();
    pa_stream_set_state_callback(stream, stateChanged, this);
    pa_stream_set_read_callback(stream, readable, this);
    const pa_sample_spec* sampleFormat = pa_stream_get_sample_spec(stream);
    pa_buffer_attr buffering;
    buffering.maxlength = std::uint32_t(-1); // the server's default
    buffering.tlength = buffering.prebuf = buffering.minreq = std::uint32_t(-1);
    buffering.fragsize = std::uint32_t(pa_usec_to_bytes(FragmentUsec, sampleFormat));
    // No device: the server's default input, or what $PULSE_SOURCE and the client
    // configuration name, as libpulse decides for every program.
    if (pa_stream_connect_record(stream, nullptr, &buffering, PA_STREAM_ADJUST_LATENCY) < 0)
        throw Error("Cannot record sound: " + m_connection.lastError());

    m_timeUp = false;
    pa_time_event* timer = pa_context_rttime_new(
        m_connection.context(), pa_rtclock_now() + pa_usec_t(StartLimit.count()) * PA_USEC_PER_MSEC,
        timeUp, this);
    if (!timer) throw Error("Could not start the sound client.");
    std::string failure;
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) break;
        if (!PA_STREAM_IS_GOOD(state)) {
            failure = pa_context_errno(m_connection.context()) == PA_ERR_NOENTITY
                          ? "No sound input to record from: "
                          : "Cannot record sound: ";
            failure += m_connection.lastError();
            break;
        }
        if (m_timeUp) {
            failure = "The sound server did not answer within " +
                      std::to_string(StartLimit.count()) + " ms.";
            break;
        }
        m_connection.wait();
    }
    m_connection.api()->time_free(timer);
    if (!failure.empty()) throw Error(failure);
    m_started = true;
    m_readyAt = pa_rtclock_now();
}

void PulseRecorder::stop() {
    PulseConnection::Lock lock(m_connection);
    if (!m_stream) return;
    // What the server has handed over already belongs to the recording.
    if (!m_ended && pa_stream_get_state(m_stream.get()) == PA_STREAM_READY) readSound();
    if (!m_ended) keepTimeUntil(pa_rtclock_now());
    m_ended = true;
    m_stream.reset();
    completeFile();
}

bool PulseRecorder::recording() const {
    PulseConnection::Lock lock(m_connection);
    return m_stream && !m_ended;
}

std::int64_t PulseRecorder::framesWritten() const {
    PulseConnection::Lock lock(m_connection);
    return m_frames;
}

std::string PulseRecorder::failure() const {
    PulseConnection::Lock lock(m_connection);
    return m_failure;
}

void PulseRecorder::readSound() {
    pa_stream* stream = m_stream.get();
    if (!m_aligned && !m_ended) alignStart();
    for (;;) {
        const void* data = nullptr;
        std::size_t size = 0;
        if (pa_stream_peek(stream, &data, &size) < 0) {
            if (!m_ended) fail("Cannot record sound: " + m_connection.lastError());
            return;
        }
        if (size == 0) return;
        std::string failure;
        if (!m_ended) {
            try {
                if (data)
                    m_file->write(static_cast<const std::uint8_t*>(data), size);
                else // a gap the server left in the input keeps its length, as silence
                    m_file->writeSilence(size);
                m_frames = m_file->frames();
                // About once a second of sound, so a killed program leaves a readable file.
                if (m_file->dataSize() - m_headerUpdatedAt >= m_file->format().avgBytesPerSec) {
                    m_file->updateHeader();
                    m_headerUpdatedAt = m_file->dataSize();
                }
            } catch (const Error& e) {
                failure = e.what();
            }
        }
        pa_stream_drop(stream);
        if (!failure.empty()) fail(failure);
    }
}

void PulseRecorder::alignStart() {
    const std::size_t available = pa_stream_readable_size(m_stream.get());
    if (available == std::size_t(-1) || available == 0) return;
    m_aligned = true;
    // An input waking from idle (a sink that was rendering large blocks, a device powering up)
    // sends its first samples late, and they are what it hears then, not a backlog: the time
    // between the start and what has arrived was never heard, and is silence in the file, so
    // the sound keeps time with the video that started with it.
    const pa_sample_spec* format = pa_stream_get_sample_spec(m_stream.get());
    const pa_usec_t heard = pa_bytes_to_usec(available, format);
    const pa_usec_t elapsed = pa_rtclock_now() - m_readyAt;
    if (elapsed > heard) writeSilence(pa_usec_to_bytes(elapsed - heard, format));
}

void PulseRecorder::keepTimeUntil(pa_usec_t now) {
    // The last fragment is still on its way at the stop; an input that went quiet sends nothing.
    // The file lasts as long as the recording did, as the video does.
    const pa_sample_spec* format = pa_stream_get_sample_spec(m_stream.get());
    const std::uint64_t due = pa_usec_to_bytes(now - m_readyAt, format);
    if (m_file->dataSize() < due) writeSilence(due - m_file->dataSize());
}

void PulseRecorder::writeSilence(std::size_t size) {
    try {
        m_file->writeSilence(size);
        m_frames = m_file->frames();
    } catch (const Error& e) {
        fail(e.what());
    }
}

void PulseRecorder::fail(const std::string& reason) {
    m_ended = true;
    m_failure = reason;
    completeFile();
    // The server stops sending; the stream itself goes at stop() or the next start().
    if (m_stream && pa_stream_get_state(m_stream.get()) == PA_STREAM_READY)
        if (pa_operation* corking = pa_stream_cork(m_stream.get(), 1, nullptr, nullptr))
            pa_operation_unref(corking);
}

void PulseRecorder::completeFile() {
    if (!m_file) return;
    try {
        m_file->finish();
    } catch (const Error& e) {
        if (m_failure.empty()) m_failure = e.what();
    }
    m_frames = m_file->frames();
    m_file.reset();
}

void PulseRecorder::stateChanged(pa_stream* stream, void* self) {
    auto* recorder = static_cast<PulseRecorder*>(self);
    recorder->m_connection.signal();
    if (!recorder->m_started || recorder->m_ended || PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        return;
    if (!recorder->m_connection.ready())
        recorder->fail("Lost the connection to the sound server: " +
                       recorder->m_connection.lastError());
    else
        recorder->fail("The sound server ended the recording: " +
                       recorder->m_connection.lastError());
}

void PulseRecorder::readable(pa_stream*, std::size_t, void* self) {
    static_cast<PulseRecorder*>(self)->readSound();
}

void PulseRecorder::timeUp(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* recorder = static_cast<PulseRecorder*>(self);
    recorder->m_timeUp = true;
    recorder->m_connection.signal();
}

} // namespace tvx::pulse
