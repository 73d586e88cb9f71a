#pragma once

#include "PulseConnection.h"
#include "PulsePlayer.h"
#include "PulseRecorder.h"

#include "platform/services/sound/SoundSystem.h"

namespace tvx::pulse {

// The sound services on a PulseAudio server: one connection, and on it the player and the
// recorder, each with a stream of its own.
class PulseSoundSystem : public SoundSystem {
public:
    // Throws the connection's Error when the server cannot be reached in time.
    PulseSoundSystem(const std::string& clientName, std::chrono::milliseconds limit)
        : m_connection(clientName, limit), m_player(m_connection), m_recorder(m_connection) {}

    SoundPlayer& player() override { return m_player; }
    SoundRecorder& recorder() override { return m_recorder; }
    bool connected() override {
        PulseConnection::Lock lock(m_connection);
        return m_connection.ready();
    }

private:
    PulseConnection m_connection;
    // Their streams go before the connection does.
    PulsePlayer m_player;
    PulseRecorder m_recorder;
};

} // namespace tvx::pulse
