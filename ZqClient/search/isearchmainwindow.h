#pragma once

#include "core/_stroominfoofuser_resp_.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

class Friend;
class MainWindow;
class QWidget;
class UserBascInfo;

/**
 * @brief What the search window and the add wizard use of the main window:
 * the relation of an account to the friend list and the refresh of a
 * looked-up friend or chat partner; and what a result card asks: the friend
 * and room maps, the full-list check, the profile window and elision. The
 * main window implements it; tests use a stand-in.
 */
class ISearchMainWindow
{
public:
    /** @brief Relations GetFriendRelation answers. */
    enum Relation
    {
        RelationFriend = 0,      ///< in the friend map with a group
        RelationChatPartner = 1, ///< in the map with group id -1
        RelationUnknown = 2,     ///< not in the friend map
        RelationNoRecord = 3     ///< in the map without a record
    };

    virtual ~ISearchMainWindow() = default;

    virtual int GetFriendRelation(const QString &account) = 0;
    /** @brief The friend of that account takes over the looked-up record (nothing when not in the map). */
    virtual void UpdateStrangerInfo(const Friend &lookedUp) = 0;
    /** @brief An open chat window of that account takes over name, signature and head picture. */
    virtual void UpdateChatPeerInfo(Friend *lookedUp) = 0;

    /** @brief True (and the user told) when no friend can be added any more. */
    virtual bool IsFriendListFull() = 0;
    /** @brief A copy of the friend map; the records stay the main window's. */
    virtual QMap<QString, Friend *> GetFriendListMap() = 0;
    /** @brief A copy of the user's rooms by room id. */
    virtual QMap<int, _STROOMINFOOFUSER_RESP_> GetRoomInfoMap() = 0;
    /** @brief Opens (or raises) the profile window of @p user as window type @p type. */
    virtual void OpenUserInfoDlg(UserBascInfo *user, int type, int roomId, QWidget *roomWindow) = 0;
    /** @brief @p text elided at the right to @p width with the widget's font. */
    virtual QString ElideTextToWidget(QString text, QWidget *widget, int width) = 0;
    // What the add wizard asks; stand-ins that never add keep the defaults.
    /** @brief @p out becomes the friend groups by id. */
    virtual void GetFriendGroupList(QMap<int, QString> &out) { out.clear(); }
    /** @brief Runs the new-friend-group dialog to its end (the tree's "添加分组"). */
    virtual void RunNewGroupDialog() {}
    /** @brief Takes @p account out of the strangers; false after a removal. */
    virtual bool RemoveFromStrangers(const QString &account)
    {
        Q_UNUSED(account)
        return true;
    }
    /** @brief Adds a copy of @p buddy to the friends and the tree. */
    virtual void AddFriend(const Friend &buddy) { Q_UNUSED(buddy) }
    /** @brief The open chat window of @p account shows that the friend request went out. */
    virtual void NotifyFriendRequestSent(const QString &account) { Q_UNUSED(account) }

    /** @brief The main window itself, for windows that still take it (null for stand-ins). */
    virtual MainWindow *Window() { return nullptr; }
};
