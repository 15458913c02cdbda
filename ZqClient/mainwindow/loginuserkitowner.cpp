/*
 * Forwards each question of the widget kit to g_LoginUserConfig, which is checked for null on
 * every call. Without a record the getters return fixed defaults, the setters do nothing and the
 * write methods return false.
 */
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

bool LoginUserKitOwner::WriteCloseSwitch(CloseSwitch which, bool on)
{
    // With no record there is nothing to change or save, and the caller learns it from the result.
    if (!g_LoginUserConfig)
        return false;
    if (which == MinTraySwitch) {
        g_LoginUserConfig->SetIsMinTray(on);
        return g_LoginUserConfig->WriteKey(QStringLiteral("IsMinTray"), on);
    }
    // Any value other than MinTraySwitch ends up here. The record changes before the key is
    // written, so it keeps the new value even if the write returns false.
    g_LoginUserConfig->SetIsRecodCloseState(on);
    return g_LoginUserConfig->WriteKey(QStringLiteral("IsRecodCloseState"), on);
}

ChatFont LoginUserKitOwner::GetChatFont() const
{
    ChatFont font;
    if (!g_LoginUserConfig)
        return font;
    font.family = g_LoginUserConfig->GetFontStyle();
    font.color = g_LoginUserConfig->GetFontColor();
    font.pointSize = g_LoginUserConfig->GetFontSize();
    font.bold = g_LoginUserConfig->GetFontBold();
    font.italic = g_LoginUserConfig->GetFontItalic();
    font.underline = g_LoginUserConfig->GetFontUnderLine();
    return font;
}

ChatFolders LoginUserKitOwner::GetChatFolders() const
{
    ChatFolders folders;
    // Filled in before the check, so the face folder is known even without a logged-in user.
    folders.faceFolder = ChatFolders::DefaultFaceFolder();
    // An empty user folder must stop here, or the path built below would become "/RecvFiles" at
    // the root of the file system.
    if (!g_LoginUserConfig || g_LoginUserConfig->GetUserDir().isEmpty())
        return folders;
    folders.imagesPath = g_LoginUserConfig->GetClientImagePath();
    folders.tempPath = g_LoginUserConfig->GetClientTempPath();
    // The received-files folder under the user's own folder; a save folder
    // chosen elsewhere is not opened from chat links.
    folders.recvFilesPath = g_LoginUserConfig->GetUserDir() + QStringLiteral("/RecvFiles");
    return folders;
}
