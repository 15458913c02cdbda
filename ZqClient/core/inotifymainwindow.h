#pragma once

#include "_st_roominfo.h"
#include "_stroominfoofuser_resp_.h"
#include "usergroupitem.h"

#include <QByteArray>
#include <QMap>
#include <QString>

class Friend;

/**
 * @brief What the notification receiver asks of the main window. The main
 * window implements it; bodies are handed over with their length, already
 * checked to hold the fields the receiver read itself.
 */
class INotifyMainWindow
{
public:
    virtual ~INotifyMainWindow() = default;

    /** @brief 4101 after the login: the friends' online states (flag true). */
    virtual void HandleTheOnLineStateFriend(const QByteArray &body, bool afterLogin) = 0;
    /** @brief 4189 with result 0: a member's role in a room changed. */
    virtual int ChangeRoomUserRole(const QByteArray &body) = 0;
    /** @brief 4221: a room of the user moved to a new level, server address and port. */
    virtual void UpdateBrimleInfo(int roomId, const QString &address, int port, int level) = 0;
    /** @brief 4155: a Brimle room notice relayed by the server. */
    virtual void HandleBrimleMidNotify(unsigned kind, int roomId, const QString &text1, const QString &text2,
                                       const QString &text3) = 0;
    /** @brief 4354 with result 0: the command server accepted the login. */
    virtual void OnCmdLoginAnswer(const QByteArray &body) = 0;
    /** @brief Starts the 60 s keep-alive timer when it is not running. */
    virtual void StartKeepAliveTimer() = 0;
    /** @brief Stops the keep-alive timer and chooses state 2, before a forced log-out. */
    virtual void ForceOffline() = 0;
    /** @brief Ends this run and starts the program again at the login window. */
    virtual void LogOutSystem() = 0;
    /** @brief Fills empty group and friend maps from the chat database. */
    virtual void LoadContactCache() = 0;
    /** @brief Takes over the friend groups; the items become the main window's. */
    virtual void HandleSaveGroupListMap(QMap<qint16, UserGroupItem *> &groups) = 0;
    /** @brief Takes over one pack (1 first, 2 between, 3 last, 4 only) of friends. */
    virtual void HandleSaveFriendListMap(QMap<QString, Friend *> &friends, int pack) = 0;
    /** @brief Copies the user's complete room list. */
    virtual void HandleSaveTarnelMap(QMap<int, _STROOMINFOOFUSER_RESP_> &rooms) = 0;
    /** @brief A non-empty map of recommended rooms, keyed by room id. */
    virtual void SetRecommendRooms(QMap<int, _st_RoomInfo> rooms) = 0;
    /** @brief "title*roll*broadside" advert links; empty parts mean unchanged. */
    virtual void UpdateAdvertiseUrls(const QString &text) = 0;
};
