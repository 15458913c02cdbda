#pragma once

#include "WidgetKit/iwidgetkitowner.h"

/**
 * @brief The widget kit's view of ZqClient: answers from the logged-in
 * user's record (g_LoginUserConfig); without one, like the kit's stand-in.
 * The main window installs it for its lifetime.
 */
class LoginUserKitOwner : public IWidgetKitOwner
{
public:
    int OnlineStatus() const override;
    QString HeadPicPath() const override;
    bool GetIsRecodCloseState() override;
    bool GetIsMinTray() override;
    void SetIsRecodCloseState(bool on) override;
    void SetIsMinTray(bool on) override;
    bool WriteConfig() override;
    /** @brief The record's switch and its one key of "LoginUser.ini"; the file's other keys stay. */
    bool WriteCloseSwitch(CloseSwitch which, bool on) override;
    ChatFont GetChatFont() const override;
    /** @brief The user's Images, Temp and RecvFiles folders and the application's face folder. */
    ChatFolders GetChatFolders() const override;
};
