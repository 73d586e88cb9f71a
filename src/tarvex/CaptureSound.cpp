#include "CaptureSound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace tvx {

CaptureSound::CaptureSound(QObject* parent) : QObject(parent), m_effect(new QSoundEffect(this)) {}

CaptureSound::~CaptureSound() = default;

void CaptureSound::play(const QString& fileName) {
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
    const QUrl source = QUrl::fromLocalFile(fileName);
    if (m_effect->source() != source) m_effect->setSource(source);
    // A file that fails to load leaves the effect in its error state, and play() stays silent.
    m_effect->play();
}

} // namespace tvx
