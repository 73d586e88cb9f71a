#include "CaptureSound.h"

#include "core/Error.h"
#include "core/formats/TWave.h"
#include "platform/services/sound/SoundSystem.h"

#include <QFile>
#include <QFileInfo>

namespace tvx {

namespace {

const std::string ClientName = "Tarvex";

} // namespace

CaptureSound::CaptureSound() : m_sound(SoundSystem::open(ClientName)) {}

CaptureSound::~CaptureSound() = default;

void CaptureSound::play(const QString& fileName) {
    // Only plain files: a pipe or device of that name would never end its reading.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
    TWave wave;
    try {
        wave.LoadFromFile(QFile::encodeName(fileName).toStdString());
    } catch (const Error&) {
        return;
    }
    // A sound server started or restarted since the last sound is found again.
    if (!m_sound->connected()) m_sound = SoundSystem::open(ClientName);
    try {
        m_sound->player().play(wave);
    } catch (const Error&) {
        // Silent, as the system's sound playing is when it cannot play.
    }
}

} // namespace tvx
