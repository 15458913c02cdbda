#pragma once

#include "cfunctionmodule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ZqRoomBaseInfo;

/** @brief A friend of the user as ZqClient's chat database keeps it. */
struct CFriendUserInfo
{
    QString zqid;
    QString nickname;
    qint32 headpic = 0;
    qint32 groupid = 0;
};

/**
 * @brief The logic of the invite-friends dialog, feature module 14: reads the
 * user's friend groups and friends from ZqClient's "DBChat.db" once, when it
 * is made, and sends the invitation of the chosen friends to ZqClient
 * (client-link message 0x100008).
 *
 * The database belongs to ZqClient, which may be writing it: it is opened
 * read-only, only when the file exists (an opening would create an empty
 * one), on a connection of its own, with a busy time-out. It expects no
 * answer; a message routed to module 14 is dropped. It lives exactly as long
 * as its dialog and withdraws its module slot when it goes. Holds no widgets.
 */
class CAddRoomUserManagerBll : public CFunctionModule
{
    Q_OBJECT

public:
    /** @brief How long a read waits while ZqClient holds the database's lock. */
    static constexpr int kBusyTimeoutMs = 2000;

    CAddRoomUserManagerBll(const ZqRoomBaseInfo &info, void *owner, const QList<CModuleRouter *> &routers,
                           const FunctionModuleTimings &timings = FunctionModuleTimings(),
                           QObject *parent = nullptr);
    ~CAddRoomUserManagerBll() override;

    QHash<qint32, QString> GetFriendGroupMap() const { return m_groups; }
    QHash<QString, CFriendUserInfo> GetFriendsUserLstMap() const { return m_friends; }

    /** @brief Sends one invitation for @p ids, in the order given, to ZqClient. */
    void SendFriendsJionRoomMsg(const QStringList &ids);

    /** @brief "DBChat.db" in the user's data folder; empty when the user id is no plain account id. */
    static QString FriendsDbPath(const ZqRoomBaseInfo &info);
    /** @brief Adds rows of (GroupId, GroupName); shorter rows are skipped, a repeated id replaces. */
    static void AddGroupRows(const QList<QStringList> &rows, QHash<qint32, QString> &groups);
    /**
     * @brief Adds rows of (zqid, nickname, groupid, headpic); shorter rows are
     * skipped, and so is a friend whose id no invitation could carry (longer
     * than its 12-byte field), with a log line.
     */
    static void AddFriendRows(const QList<QStringList> &rows, QHash<QString, CFriendUserInfo> &friends);

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;

private:
    void InitFriendsUserLstMap();

    const ZqRoomBaseInfo &m_info;
    QHash<qint32, QString> m_groups;
    QHash<QString, CFriendUserInfo> m_friends;
};
