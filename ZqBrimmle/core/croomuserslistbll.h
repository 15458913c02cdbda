#pragma once

#include "cfunctionmodule.h"
#include "croomuserbaseinfo.h"

#include <QMap>
#include <QStringList>
#include <QTimer>

class CHandleDBChat;
class IRoomUsersListView;
class ZqRoomBaseInfo;

/** @brief Timing of the member list logic; tests shorten or stretch it. */
struct RoomUsersListBllTimings
{
    int queueTickMs = 100; ///< one queued message is handled per tick
    int requestMs = 10;    ///< one batch of detail requests per tick
};

/**
 * @brief The logic of the room's member list and feature module 9: the
 * member id list and the members' details from the Brimle server, each in
 * parts, into the room's member data through the panel; the detail requests
 * in batches of at most 40 ids, one batch per request tick; the ban state of
 * every role; and the member actions of the panel's menus (ban, unban or
 * remove a member, ban a role, and the friend, chat and information requests
 * ZqClient carries out).
 *
 * Messages are queued (any thread) and handled one per tick on the GUI
 * thread. Holds no widgets: the panel is an IRoomUsersListView.
 */
class CRoomUsersListBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kIdListAnswer = 4152;  ///< answer to request 56, in parts
    static constexpr quint32 kDetailsAnswer = 4174; ///< answer to request 78, in parts
    /** @brief Ids one detail request carries at most. */
    static constexpr int kBatchSize = 40;
    /** @brief Bytes of a user id the client-link bodies hold. */
    static constexpr int kIdWidth = 12;
    // Bits of a role's permission word.
    static constexpr quint32 kBanBit = 4;    ///< may ban members
    static constexpr quint32 kRemoveBit = 8; ///< may remove members

    /**
     * @param view the panel (not owned; may be null: the answers are dropped with a log line)
     * @param db the room database the offline request reads its start from (not owned; may be null)
     * @param routers the handles to register with (the Brimle handle; null entries skipped)
     */
    CRoomUsersListBll(const ZqRoomBaseInfo &info, IRoomUsersListView *view, CHandleDBChat *db,
                      const QList<CModuleRouter *> &routers,
                      const RoomUsersListBllTimings &timings = RoomUsersListBllTimings(),
                      QObject *parent = nullptr);
    ~CRoomUsersListBll() override;

    QString GetOwnZqId() const { return m_ownId; }
    /** @brief Bit 2 of the own role's permission word. */
    bool CanBanMember() const;
    /** @brief Bit 3 of the own role's permission word. */
    bool CanRemoveMember() const;
    /** @brief 1 when @p actor outranks @p target for banning, else -1. */
    static int CompareRole(int actor, int target);
    /** @brief True and the role's banned flag when the role has an entry; false (untouched) otherwise. */
    bool GetRoleSpeakState(int role, bool &banned) const;
    /** @brief Role 0 (everyone) first sets every stored role; then the role's own entry. */
    void SetRoleSpeakState(int role, bool banned);

    /** @brief Request 57 for a whole role, asking for the opposite of its shown state. */
    void SendBanRoleSpeakMsg(int role);
    /** @brief Request 57 for one member: a ban when @p notBanned, else its lifting. */
    void SendBanUserSpeakMsg(const QString &id, bool notBanned, int role);
    /** @brief Request 65: removes the member from the room. */
    void SendDeleteUserMsg(const QString &id);
    /** @brief ZqClient adds the member as a friend (0x100001). */
    void SendAddFriendMsg(const QString &id);
    /** @brief ZqClient opens a chat with the member (0x100002). */
    void SendChatMsg(const QString &id);
    /** @brief ZqClient shows the member's information (0x100003). */
    void SendLookUserInfoMsg(const QString &id);
    /** @brief Request 74 from the newest stored chat line on (time, version; "" and 0 without one). */
    void SendGetOfflineMsg();

    /** @brief Forgets the panel (it is going); the answers are then dropped. */
    void DetachView() { m_view = nullptr; }
    QStringList PendingIds() const { return m_pendingIds; }
    bool RequestTimerActive() const { return m_requestTimer.isActive(); }

public slots:
    /** @brief One request tick: the next batch of at most 40 ids, or the end of the detail phase. */
    void SendMsgGetRoomUserInfo();

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    void HandelMsgSaveRoomUserIdToMainHash(const QByteArray &message);
    void HandelMsgSaveRoomUserLstToMainHash(const QByteArray &message);
    /** A member id as the lists may carry it: not empty and at most 12 bytes, or a log line. */
    static bool IsUsableId(const QString &id, const char *where);
    /** True for the last part of a list; a part beyond the total is logged. */
    static bool IsLastPart(quint32 sent, int entries, quint32 total, const char *where);
    void SendClientUserReq(quint32 msgId, const QString &id) const;

    const ZqRoomBaseInfo &m_info;
    IRoomUsersListView *m_view;
    CHandleDBChat *m_db;
    const QString m_ownId;
    QStringList m_pendingIds;
    QMap<int, bool> m_roleBanned; // role -> may not speak; 0 stands for everyone
    QTimer m_requestTimer;
};
