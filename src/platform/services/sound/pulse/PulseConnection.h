#pragma once

#include <chrono>
#include <string>

struct pa_context;
struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_time_event;

namespace tvx::pulse {

// One client connection to a PulseAudio server: its context and the thread that runs the
// context's main loop. Every stream of the program (the player's, a recorder's beside it) is
// made on this context and lives on that thread; code on other threads calls into libpulse only
// while it holds a Lock, and callbacks run with the lock held.
class PulseConnection {
public:
    // Connects (never starting a server) and waits until the server has accepted the client,
    // at most `limit`. Throws an Error saying why when it does not.
    PulseConnection(const std::string& clientName, std::chrono::milliseconds limit);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // The main loop's lock (recursive): no callback runs while it is held.
    class Lock {
    public:
        explicit Lock(PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
    };

    // Under the lock:
    pa_context* context() const { return m_context; }
    pa_mainloop_api* api() const;
    // True while the server keeps the connection.
    bool ready() const;
    // The last error of the connection or of a stream on it, as libpulse words it.
    std::string lastError() const;
    // Lets go of the lock until a callback calls signal() (or the connection's state changes).
    void wait();
    void signal();

private:
    void close();
    static void stateChanged(pa_context* context, void* self);
    static void timeUp(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                       void* self);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_running = false;
    bool m_timeUp = false;
};

} // namespace tvx::pulse
