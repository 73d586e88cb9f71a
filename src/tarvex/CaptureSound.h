#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSoundEffect;

namespace tvx {

// Plays the capture sound, a wave file, without waiting for it. A file that cannot be played
// (missing, not a wave file, no sound device) makes no sound at all, not even a default one.
class CaptureSound : public QObject {
    Q_OBJECT
public:
    explicit CaptureSound(QObject* parent = nullptr);
    ~CaptureSound() override;

    void play(const QString& fileName);

private:
    QSoundEffect* m_effect; // owned through QObject parenthood
};

} // namespace tvx
