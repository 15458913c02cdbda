#include "soundplayer.h"

#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(Timing timing) : m_timing(timing) {}

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::IsPlaying() const
{
    if (!m_effect || !m_effect->isPlaying())
        return false;
    switch (m_effect->status()) {
    case QSoundEffect::Ready:
        return true;
    case QSoundEffect::Loading:
        return m_started.isValid() && m_started.elapsed() < qint64(m_timing.loadTimeoutMs);
    default:
        return false;
    }
}

void QtSoundPlayer::Play(const QString &filePath)
{
    // Made at the first sound, so a client that plays none never opens the audio service.
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(filePath);
    if (m_effect->source() != source)
        m_effect->setSource(source);
    m_started.start();
    m_effect->play();
}
