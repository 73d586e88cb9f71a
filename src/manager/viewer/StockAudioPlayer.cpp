#include "manager/viewer/StockAudioPlayer.h"

#include "appshell/ExceptionEdge.h"
#include "core/formats/WaveLevel.h"
#include "manager/FileSelection.h"
#include "platform/services/sound/SoundSystem.h"

#include <algorithm>

namespace tvx::manager {

namespace {

// How often the playback clock is read: several times a block, so a level is late by a small
// part of a block at most.
constexpr int WatchInterval = 15;

} // namespace

StockAudioPlayer::StockAudioPlayer(std::string clientName, QObject* parent)
    : QObject(parent), m_clientName(std::move(clientName)) {
    m_watch.setInterval(WatchInterval);
    connect(&m_watch, &QTimer::timeout, this, guard(this, &StockAudioPlayer::watch));
}

StockAudioPlayer::~StockAudioPlayer() {
    if (m_sound) m_sound->player().stop();
}

void StockAudioPlayer::SetBufferLength(int milliseconds) {
    m_bufferLength = std::max(1, milliseconds);
}

void StockAudioPlayer::PlayFile(const QString& path) {
    TWave wave;
    wave.LoadFromFile(LocalPath(path));
    Stop();
    m_wave = std::move(wave);
    play();
}

void StockAudioPlayer::PlayAgain() {
    Stop();
    if (!m_wave.Empty()) play();
}

void StockAudioPlayer::Stop() {
    m_watch.stop();
    m_active = false;
    if (m_sound) m_sound->player().stop();
}

void StockAudioPlayer::play() {
    // A sound server started or restarted since the last sound is found again.
    if (!m_sound || !m_sound->connected()) m_sound = SoundSystem::open(m_clientName);
    SoundPlayer& player = m_sound->player();
    player.play(m_wave);
    // A wave without a whole sample frame plays nothing and has no end to report: looping it
    // would only start nothing over and over.
    m_active = player.playing();
    m_blockShown = SIZE_MAX;
    if (m_active) m_watch.start();
}

void StockAudioPlayer::watch() {
    if (!m_active) return;
    SoundPlayer& player = m_sound->player();
    if (!player.playing()) {
        m_watch.stop();
        m_active = false;
        emit Deactivate();
        return;
    }
    const std::optional<std::int64_t> frame = player.audibleFrame();
    if (!frame) return; // the server has not told its clock yet
    const LevelBlock block =
        LevelBlockAt(m_wave.Format(), m_wave.DataSize(), *frame, m_bufferLength);
    // Past the last block the sound is draining: nothing new is heard.
    if (block.size == 0 || block.offset == m_blockShown) return;
    m_blockShown = block.offset;
    emit Level(PeakLevel(m_wave.Format(), m_wave.Data() + block.offset, block.size));
}

} // namespace tvx::manager
