#include "systemsound.h"

#include "loginuserconfig.h"

#include "BaseClass/monotick.h"
#include "BaseClass/utility.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {

ISoundPlayer *s_player = nullptr;

constexpr unsigned kLastSoundNumber = 5;

} // namespace

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::IsPlaying() const
{
    if (!m_effect || !m_effect->isPlaying())
        return false;
    switch (m_effect->status()) {
    case QSoundEffect::Ready:
        return true;
    case QSoundEffect::Loading:
        return MonoTick::ElapsedSince(m_startTick) < m_loadTimeoutMs;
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
    m_startTick = MonoTick::Now();
    m_effect->play();
}

void SetSystemSoundPlayer(ISoundPlayer *player)
{
    s_player = player;
}

QString SystemSoundPath(unsigned number)
{
    return Utility::GetAppDirPath() + QStringLiteral("/sound/%1.wav").arg(number);
}

bool IsSoundAllowed(unsigned number)
{
    switch (number) {
    case 0:
    case 4:
        return true;
    case 1:
    case 5:
        return g_LoginUserConfig != nullptr && g_LoginUserConfig->GetIsOpenChatSound();
    case 2:
    case 3:
        return g_LoginUserConfig != nullptr && g_LoginUserConfig->GetIsOpenLotterySound();
    default:
        return false;
    }
}

void PlaySystemSound(unsigned number)
{
    if (number > kLastSoundNumber || !IsSoundAllowed(number) || s_player == nullptr)
        return;
    const QString path = SystemSoundPath(number);
    if (!QFileInfo(path).isFile())
        return;
    if (s_player->IsPlaying())
        return;
    s_player->Play(path);
}
