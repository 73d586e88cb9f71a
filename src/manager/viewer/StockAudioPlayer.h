#pragma once

#include "core/formats/TWave.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tvx {
class SoundSystem;
}

namespace tvx::manager {

// Plays one wave file at a time through the sound server and tells, while it plays, the level of
// the part being heard: the sound is cut into blocks of BufferLength milliseconds from its first
// sample, and each time the server's playback clock enters another block, Level reports that
// block's peak. When the sound ends by itself, Deactivate is emitted; Stop never emits it.
//
// The connection to the sound server is made at the first play (so the program does not wait
// for it at start) and made again when the server has gone away since.
class StockAudioPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultBufferLength = 100;

    // `clientName` is what sound mixers show for the player's sounds.
    explicit StockAudioPlayer(std::string clientName, QObject* parent = nullptr);
    ~StockAudioPlayer() override;

    int BufferLength() const { return m_bufferLength; }
    // Milliseconds of sound a level is measured over, 1 or more.
    void SetBufferLength(int milliseconds);

    // Reads the whole wave file and starts playing it from its start, stopping any sound still
    // playing; returns at once. A wave without samples is silent and never Active. Throws the
    // file's error, "Invalid wave file: ...", or the sound server's reason (no server, a format it
    // cannot play); nothing plays then.
    void PlayFile(const QString& path);
    // Plays the sound of the last PlayFile again from its start, without reading the file again.
    void PlayAgain();
    // Ends the sound now.
    void Stop();
    bool Active() const { return m_active; }

signals:
    // The peak of the block of sound now heard, 0 .. 100.
    void Level(int level);
    // The sound has ended by itself.
    void Deactivate();

private:
    void play();
    // Follows the server's playback clock.
    void watch();

    std::string m_clientName;
    std::unique_ptr<SoundSystem> m_sound;
    TWave m_wave;
    QTimer m_watch;
    int m_bufferLength = DefaultBufferLength;
    bool m_active = false;
    std::size_t m_blockShown = SIZE_MAX; // offset of the block whose level was reported last
};

} // namespace tvx::manager
