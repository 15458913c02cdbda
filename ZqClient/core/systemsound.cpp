#include "systemsound.h"

#include "loginuserconfig.h"

#include "BaseClass/utility.h"

#include <QFileInfo>

namespace {

ISoundPlayer *s_player = nullptr;

constexpr unsigned kLastSoundNumber = 5;

} // namespace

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
