#pragma once

#include "PulseConnection.h"
#include "PulsePlayer.h"

#include "platform/services/sound/SoundSystem.h"

namespace tvx::pulse {

// The sound services on a PulseAudio server: one connection, and on it the player.
class PulseSoundSystem : public SoundSystem {
public:
    // Throws the connection's Error when the server cannot be reached in time.
    PulseSoundSystem(const std::string& clientName, std::chrono::milliseconds limit)
        : m_connection(clientName, limit), m_player(m_connection) {}

    SoundPlayer& player() override { return m_player; }
    bool connected() override {
        PulseConnection::Lock lock(m_connection);
        return m_connection.ready();
    }

private:
    PulseConnection m_connection;
    PulsePlayer m_player; // its stream goes before the connection does
};

} // namespace tvx::pulse
