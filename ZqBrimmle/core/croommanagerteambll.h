#pragma once

#include "cfunctionmodule.h"
#include "croomuserbaseinfo.h"

#include <QHash>

class BMQ_BrimleManagerInfo_PRO;
class BMQ_GetBrimleManagerInfoResp_PRO_MSG;
class IRoomManagerTeamView;
class ZqRoomBaseInfo;

/**
 * @brief The logic of the manager team panel and feature module 10: the
 * room's team (host, managers, planners, promoters) as the Brimle server
 * lists it in answer 4148, kept by user id, and the own role that list
 * decides.
 *
 * The online counter is the number of team records online or busy, kept
 * exact at every change (a record's old state leaves the count as its new
 * one enters), so a notice repeated or a state moving within one class never
 * counts twice and the counter never goes below 0.
 *
 * Messages are queued (any thread) and handled on the GUI thread. Holds no
 * widgets: the panel is an IRoomManagerTeamView.
 */
class CRoomManagerTeamBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kManagerInfoAnswer = 4148; ///< answer to request 52
    static constexpr int kMaxIdBytes = 12;              ///< longest user id an entry may carry

    /**
     * @param view the panel (not owned; may be null: entries are stored, nothing is shown)
     * @param routers the handles to register with (the Brimle handle; null entries skipped)
     */
    CRoomManagerTeamBll(ZqRoomBaseInfo &info, IRoomManagerTeamView *view,
                        const QList<CModuleRouter *> &routers,
                        const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                        QObject *parent = nullptr);
    ~CRoomManagerTeamBll() override;

    /** @brief Answer 4148 (22-byte head and body): the roster, the rows and the own role. */
    void HandelRooomManagerInfoResp(const QByteArray &message);
    /**
     * @brief Every entry with a sound user id into the roster; the host id from the role-0 entry. An entry
     * without a defined role keeps the member's stored role (2 for one not known), with a log line.
     */
    void SaveManagerList(const BMQ_GetBrimleManagerInfoResp_PRO_MSG &answer);
    void AddOrUpdateManager(const QString &zqid, const BMQ_BrimleManagerInfo_PRO &info, int role);
    /** @brief Inserts or replaces the record of @p zqid. */
    void AddTeamUser(const QString &zqid, const CRoomUserBaseInfo &record);
    void DelTeamUser(const QString &zqid);
    /** @brief A copy of the stored record, or a default one. */
    CRoomUserBaseInfo GetTeamUser(const QString &zqid) const;
    /** @brief Stores @p state for a listed member; false for an unknown one. */
    bool SetTeamUserState(const QString &zqid, int state);
    /** @brief Aligns the roster with the room window's member data. */
    void SynchronizateTeamData(const QHash<QString, CRoomUserBaseInfo> *members);

    const QHash<QString, CRoomUserBaseInfo> &Roster() const { return m_roster; }
    /** @brief Team members online or busy. */
    int OnlineCount() const { return m_online; }
    /** @brief Team records that have a row (role other than member). */
    int ManagerCount() const;
    /** @brief The own role by the roster: the own record's role, or 2 when the own user is not listed. */
    int OwnRoleFromRoster() const;

    /** @brief Forgets the panel (it is going). */
    void DetachView() { m_view = nullptr; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    void Recount();
    /** @brief The role held for @p zqid: the roster's, else the member data's, else 2. */
    int StoredRole(const QString &zqid) const;

    ZqRoomBaseInfo &m_info;
    IRoomManagerTeamView *m_view;
    QHash<QString, CRoomUserBaseInfo> m_roster;
    int m_online = 0;
};
