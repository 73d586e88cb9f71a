/*
 * Owns a libpulse threaded main loop and the client context that runs on it. The constructor
 * creates both, connects without spawning a server, starts the loop's thread, then waits under the
 * loop lock until the context is ready, fails, or a one-shot timer fires. Any failure tears
 * everything down through close() and throws. Other code wraps its libpulse calls in a Lock, and
 * wait() with signal() lets a caller sleep until a callback wakes it.
 */
#include "PulseConnection.h"

#include "core/Error.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cstdint>

namespace tvx::pulse {

PulseConnection::PulseConnection(const std::string& clientName, std::chrono::milliseconds limit) {
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) throw Error("Could not start the sound client.");
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), clientName.c_str());
    if (!m_context) {
        // close() copes with a half-built connection: here only the loop exists, and it is freed.
        close();
        throw Error("Could not start the sound client.");
    }
    pa_context_set_state_callback(m_context, stateChanged, this);
    // Playing a sound must not start a sound server: a desktop without one stays silent.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // Read before close(), which drops the context the error is kept on.
        const std::string reason = lastError();
        close();
        throw Error("No sound server: " + reason);
    }
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        close();
        throw Error("Could not start the sound client.");
    }
    m_running = true;

    std::string failure;
    {
        Lock lock(*this);
        // A server that takes the connection and never answers would otherwise hold us forever.
        const auto waitMs = pa_usec_t(std::max<std::int64_t>(limit.count(), 0));
        pa_time_event* timer = pa_context_rttime_new(
            m_context, pa_rtclock_now() + waitMs * PA_USEC_PER_MSEC, timeUp, this);
        if (!timer) failure = "Could not start the sound client.";
        while (failure.empty()) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY) break;
            // Failed or terminated: the server refused or dropped the client.
            if (!PA_CONTEXT_IS_GOOD(state)) {
                failure = "No sound server: " + lastError();
                break;
            }
            if (m_timeUp) {
                failure = "The sound server did not answer within " +
                          std::to_string(limit.count()) + " ms.";
                break;
            }
            // Lets go of the lock while asleep; stateChanged or timeUp wake it to check again.
            pa_threaded_mainloop_wait(m_loop);
        }
        // Freed on success too, so the timer cannot fire later on a live connection.
        if (timer) api()->time_free(timer);
    }
    if (!failure.empty()) {
        close();
        throw Error(failure);
    }
}

PulseConnection::~PulseConnection() {
    close();
}

void PulseConnection::close() {
    if (m_context) {
        {
            Lock lock(*this);
            // Cleared first, so the disconnect's state change calls back into nothing during
            // teardown.
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
        }
        // The loop's thread must be gone before the context it serves.
        if (m_running) pa_threaded_mainloop_stop(m_loop);
        pa_context_unref(m_context);
        m_context = nullptr;
    } else if (m_running) {
        pa_threaded_mainloop_stop(m_loop);
    }
    m_running = false;
    if (m_loop) pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

pa_mainloop_api* PulseConnection::api() const {
    return pa_threaded_mainloop_get_api(m_loop);
}

bool PulseConnection::ready() const {
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

std::string PulseConnection::lastError() const {
    return pa_strerror(pa_context_errno(m_context));
}

void PulseConnection::wait() {
    pa_threaded_mainloop_wait(m_loop);
}

void PulseConnection::signal() {
    pa_threaded_mainloop_signal(m_loop, 0);
}

void PulseConnection::stateChanged(pa_context*, void* self) {
    // Runs on the loop's thread with the lock held; it only wakes a waiter, which reads the state
    // itself.
    pa_threaded_mainloop_signal(static_cast<PulseConnection*>(self)->m_loop, 0);
}

void PulseConnection::timeUp(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* connection = static_cast<PulseConnection*>(self);
    // Checked by the constructor's wait loop once it wakes.
    connection->m_timeUp = true;
    pa_threaded_mainloop_signal(connection->m_loop, 0);
}

PulseConnection::Lock::Lock(PulseConnection& connection) : m_loop(connection.m_loop) {
    pa_threaded_mainloop_lock(m_loop);
}

PulseConnection::Lock::~Lock() {
    pa_threaded_mainloop_unlock(m_loop);
}

} // namespace tvx::pulse
