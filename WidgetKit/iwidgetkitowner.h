#pragma once

#include "chatfolders.h"

#include <QString>

/** @brief The user's chat font: what an empty input box types in. */
struct ChatFont
{
    QString family = QStringLiteral("微软雅黑");
    QString color = QStringLiteral("#454545"); ///< "#" and six hexadecimal digits
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

/**
 * @brief What the widget kit needs of the program that uses it: the
 * logged-in user's online state, head picture, close-window switches, chat
 * font and chat folders.
 * ZqClient answers from its logged-in user's record, ZqBrimle and the tool
 * programs from their own; the kit never reaches into a program's globals.
 */
class IWidgetKitOwner
{
public:
    static constexpr int kStatusOffline = 2;

    virtual ~IWidgetKitOwner() = default;

    /** @brief Online status: 0 online, 1 hidden, 2 offline, 3 busy. */
    virtual int OnlineStatus() const = 0;
    /** @brief Path of the logged-in user's head picture (window icon of the notices). */
    virtual QString HeadPicPath() const = 0;
    /** @brief Whether closing the main window asks first; read from the settings file each time. */
    virtual bool GetIsRecodCloseState() = 0;
    /** @brief Whether closing the main window minimises to the tray; read from the settings file each time.
     */
    virtual bool GetIsMinTray() = 0;
    virtual void SetIsRecodCloseState(bool on) = 0;
    virtual void SetIsMinTray(bool on) = 0;
    /** @brief Saves the user's settings; false when they could not be written. */
    virtual bool WriteConfig() = 0;

    /** @brief The two switches of the close-window question. */
    enum CloseSwitch
    {
        RecodCloseStateSwitch, ///< "IsRecodCloseState": ask on close
        MinTraySwitch          ///< "IsMinTray": closing minimises to the tray
    };
    /**
     * @brief Sets one close-window switch and saves it at once. An owner
     * whose settings file holds named keys writes that key alone, so what
     * another window saved meanwhile survives; the default sets the switch
     * and saves the whole settings.
     */
    virtual bool WriteCloseSwitch(CloseSwitch which, bool on)
    {
        if (which == MinTraySwitch)
            SetIsMinTray(on);
        else
            SetIsRecodCloseState(on);
        return WriteConfig();
    }
    /** @brief The chat font; the default is the client's default font. */
    virtual ChatFont GetChatFont() const { return ChatFont(); }
    /**
     * @brief The folders chat text refers to; the default has only the
     * application's face folder, so no user file is reachable.
     */
    virtual ChatFolders GetChatFolders() const
    {
        ChatFolders folders;
        folders.faceFolder = ChatFolders::DefaultFaceFolder();
        return folders;
    }
};

namespace WidgetKit {

/** @brief Registers the kit's resources (pictures, style sheets, HTML templates); idempotent. */
void InitResources();

/**
 * @brief The owner in use. Until a program installs one, a stand-in answers:
 * offline, no head picture, ask on close, minimise to the tray, nothing saved.
 */
IWidgetKitOwner &Owner();
/** @brief Installs the program's owner (not owned); nullptr restores the stand-in. */
void SetOwner(IWidgetKitOwner *owner);

} // namespace WidgetKit
