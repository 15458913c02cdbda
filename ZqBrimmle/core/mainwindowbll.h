#pragma once

#include "cfunctionmodule.h"
#include "croomuserbaseinfo.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class CHandleDBChat;
class CModuleRouter;
class ZqRoomBaseInfo;

/** @brief Timing of the main window's logic; tests shorten it. */
struct MainwindowBllTimings
{
    int queueTickMs = 100; ///< one queued message is handled per tick
    int exitFlushMs = 500; ///< longest wait for the emptied member table before ZqClient is told
};

/**
 * @brief The logic of the main room window and feature module 2: the room's
 * members by user id with the online, total and manager counts, loaded from
 * the local room database and merged with what the server reports, every
 * change written back; and an ordinary member's leave request with its
 * answer, which ends the program.
 *
 * The online count is the number of held members whose state is online or
 * busy; it moves only when a stored state changes class, so a member list
 * asked for again (at every reconnect) never counts a member twice.
 *
 * Holds no widgets: the window asks for the members and counts, and
 * connects CloseWindow() to its own close.
 */
class MainwindowBll : public CFunctionModule
{
    Q_OBJECT

public:
    /**
     * @param db the room database (not owned; may be null: nothing loaded or written)
     * @param brimle the Brimle server's handle the answers come through (may be null)
     */
    MainwindowBll(ZqRoomBaseInfo &info, CHandleDBChat *db, CModuleRouter *brimle,
                  const MainwindowBllTimings &timings = MainwindowBllTimings(), QObject *parent = nullptr);
    ~MainwindowBll() override;

    /**
     * @brief Takes in a member the server named. A new one is added (its card
     * defaulting to the nick name, then the id) and stored; a held one takes
     * the new online state and card condition only, or with @p replace the
     * merge of the new texts and numbers (condition, role, state and version
     * kept). True when a held member was replaced.
     */
    bool AddOrUpdateRoomUser(const QString &id, const CRoomUserBaseInfo &record, bool replace);
    /** @brief One entry of the member id list: AddOrUpdateRoomUser, then the counts and the version map. */
    void AddRoomUserFromIdList(const CRoomUserBaseInfo &record, const bool &replace);
    void RemoveRoomUser(const QString &id);
    void UpdateRoomUserRole(const QString &id, int role);
    /**
     * @brief A held member takes the role; an unknown one is added as the id list adds one (card default,
     * counted, stored). Either counts as listed by the server.
     */
    void SetRoomUserRecordRole(const QString &id, const CRoomUserBaseInfo &record);
    /**
     * @brief The details answer's entry, taken as AddOrUpdateRoomUser with replace; the details of a member
     * removed meanwhile (and not come back since) are dropped with a log line, so they do not bring it back.
     * True when a held member was replaced.
     */
    bool UpdateRoomUserDetails(const QString &id, const CRoomUserBaseInfo &record);
    /** @brief True when nothing changed (unknown member, or a state of the same class). */
    bool UpdateRoomUserState(const QString &id, int state);
    void UpdateRoomUserCard(const QString &id, const QString &card, const QString &version);
    /** @brief The member's record, or a default one. */
    CRoomUserBaseInfo GetRoomUser(const QString &id) const;
    QStringList GetUnconfirmedIds() const;
    /** @brief Every member when none was stored locally, else those whose details are still to be asked. */
    void GetNeedUpdateUserIds(QStringList &ids) const;
    /** @brief Sends the leave-room request (68). */
    void SendExitRoomReq();

    const QHash<QString, CRoomUserBaseInfo> &GetRoomUserHash() const { return m_users; }
    int GetOnlineUserNum() const { return m_onlineCount; }
    int GetAllUserNum() const { return m_allCount; }
    bool HasNoLocalMembers() const { return m_noLocalMembers; }

signals:
    /** @brief The user left or was removed: the window closes and the program ends. */
    void CloseWindow();

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    void InitRoomUserlstMapData();
    void HandelMsgExitRoomResp(const QByteArray &message);
    /** AddOrUpdateRoomUser, giving the held record. */
    QHash<QString, CRoomUserBaseInfo>::iterator TakeInUser(const QString &id, const CRoomUserBaseInfo &record,
                                                           bool replace, bool *replaced);
    /** A new member: its card defaulted, its version kept, counted and stored. */
    QHash<QString, CRoomUserBaseInfo>::iterator InsertUser(const QString &id,
                                                           const CRoomUserBaseInfo &record);
    void StoreUser(const CRoomUserBaseInfo &user);
    void QueueStoredUsers();
    void ChangeManagerCount(int delta);
    bool IsOwn(const QString &id) const;

    ZqRoomBaseInfo &m_info;
    CHandleDBChat *m_db;
    const MainwindowBllTimings m_timings;

    QHash<QString, CRoomUserBaseInfo> m_users;
    int m_onlineCount = 0;
    int m_allCount = 0;
    // Load order of the stored members, and those of them the server has not yet listed: a set, so
    // taking in a member list of n entries stays linear.
    QStringList m_unconfirmed;
    QSet<QString> m_unconfirmedLeft;
    // When members were stored: those whose details are still to be asked for, with their version (a
    // hash: a sorted map cost a tree walk of string compares per member taken in).
    QHash<QString, int> m_versions;
    // Members removed since the start and not come back: details asked for before they went are dropped.
    QSet<QString> m_departed;
    bool m_noLocalMembers = true;
    bool m_storeScheduled = false; // the staged member rows are queued at the end of this turn
};
