#include "loginuserkitowner.h"

#include "core/loginuserconfig.h"

int LoginUserKitOwner::OnlineStatus() const
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo()->GetStatus() : kStatusOffline;
}

QString LoginUserKitOwner::HeadPicPath() const
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetHeadPicPath() : QString();
}

bool LoginUserKitOwner::GetIsRecodCloseState()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetIsRecodCloseState() : true;
}

bool LoginUserKitOwner::GetIsMinTray()
{
    return g_LoginUserConfig ? g_LoginUserConfig->GetIsMinTray() : true;
}

void LoginUserKitOwner::SetIsRecodCloseState(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsRecodCloseState(on);
}

void LoginUserKitOwner::SetIsMinTray(bool on)
{
    if (g_LoginUserConfig)
        g_LoginUserConfig->SetIsMinTray(on);
}

bool LoginUserKitOwner::WriteConfig()
{
    return g_LoginUserConfig ? g_LoginUserConfig->WriteConfig() : false;
}
