/*
 * Keeps the room's managers in m_roster, keyed by id, with m_online as a running count of those
 * present. An answer is merged entry by entry and only then announced to the view; it removes
 * nobody, which is left to DelTeamUser. Each change of a record's state has to be matched in
 * m_online: single edits apply a difference, while SynchronizateTeamData recounts. Member data,
 * reached through the view or passed in, fills in states and missing roles.
 */
#include "croommanagerteambll.h"

#include "iroommanagerteamview.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

namespace {

constexpr int kRoleHost = 0;
// Also the dividing line of the team: every role other than this one counts as a manager.
constexpr int kRoleMember = 2;
constexpr int kStateOnline = 0;

// Gives 1 or 0 rather than a bool so that callers can add and subtract it in m_online.
int Present(int state)
{
    return CRoomUserBaseInfo::IsPresentState(state) ? 1 : 0;
}

int Present(const CRoomUserBaseInfo &record)
{
    return Present(record.onlineState);
}

} // namespace

CRoomManagerTeamBll::CRoomManagerTeamBll(ZqRoomBaseInfo &info, IRoomManagerTeamView *view,
                                         const QList<CModuleRouter *> &routers,
                                         const FunctionModuleTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_MANAGERTEAM, view, routers, timings, parent), m_info(info), m_view(view)
{
}

CRoomManagerTeamBll::~CRoomManagerTeamBll() = default;

bool CRoomManagerTeamBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    if (msgId != kManagerInfoAnswer)
        return false;
    HandelRooomManagerInfoResp(message);
    return true;
}

void CRoomManagerTeamBll::HandelRooomManagerInfoResp(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    BMQ_GetBrimleManagerInfoResp_PRO_MSG answer;
    // The head is checked before the body is parsed; if either fails, the roster and the count
    // stay as they were.
    if (!RoomMessageCheck::Check(message, &head, "HandelRooomManagerInfoResp") ||
        !RoomMessageCheck::ParseBody(message, answer)) {
        qWarning().noquote() << "HandelRooomManagerInfoResp->"
                             << "ParseFromArray Is Fail ->MsgId:" << head.msgId;
        return;
    }
    // The answer's result and counts are not looked at: every answer that parses is the team.
    SaveManagerList(answer);
    qInfo().noquote() << "Manager team:" << m_roster.size() << "members," << m_online << "online, own role"
                      << OwnRoleFromRoster();
    if (!m_view)
        return;
    // Called after the whole answer is merged, so a view that reads the roster from here sees the
    // finished team.
    m_view->RefreshTeamList();
    m_view->StopWaitingAnimation();
    m_view->SetOwnRole(OwnRoleFromRoster());
}

void CRoomManagerTeamBll::SaveManagerList(const BMQ_GetBrimleManagerInfoResp_PRO_MSG &answer)
{
    for (const BMQ_BrimleManagerInfo_PRO &entry : answer.info()) {
        const std::string &id = entry.zqid();
        // The limit counts bytes of the raw id, not characters, so it is tested before the
        // conversion to QString.
        if (id.empty() || id.size() > size_t(kMaxIdBytes)) {
            qWarning().noquote()
                << "HandelRooomManagerInfoResp: entry with an empty or too long zqid skipped," << id.size()
                << "bytes";
            continue;
        }
        const QString zqid = QString::fromStdString(id);
        // The parser keeps a role the enum does not define aside, so that one reads as absent too; either
        // would read as 0, the host. Such an entry keeps the role the member has.
        if (!entry.has_role()) {
            const int kept = StoredRole(zqid);
            qWarning().noquote() << "HandelRooomManagerInfoResp: entry" << zqid
                                 << "without a defined role keeps role" << kept;
            AddOrUpdateManager(zqid, entry, kept);
            continue;
        }
        if (entry.role() == kRoleHost)
            m_info.SetHostZqId(zqid);
        AddOrUpdateManager(zqid, entry, entry.role());
    }
}

// Looks in the roster first, then in the view's member data, and falls back to plain member. An
// unknown id therefore never gains rights from an entry that lacks a role.
int CRoomManagerTeamBll::StoredRole(const QString &zqid) const
{
    const auto held = m_roster.constFind(zqid);
    if (held != m_roster.constEnd())
        return held->role;
    CRoomUserBaseInfo member;
    if (m_view && m_view->RoomUserRecord(zqid, &member))
        return member.role;
    return kRoleMember;
}

// Inserts a new manager or refreshes a held one. The online state is not taken from the answer: a
// new record gets it from the member data, a held one keeps its own. The user's own picture comes
// from m_info instead of the entry.
void CRoomManagerTeamBll::AddOrUpdateManager(const QString &zqid, const BMQ_BrimleManagerInfo_PRO &info,
                                             int role)
{
    const bool own = zqid == m_info.GetUserZqId();
    auto held = m_roster.find(zqid);
    if (held == m_roster.end()) {
        CRoomUserBaseInfo record;
        record.userId = zqid;
        record.nickName = QString::fromStdString(info.card());
        record.role = role;
        record.headPic = own ? m_info.GetUserHeadPic() : int(info.picture_id());
        CRoomUserBaseInfo member;
        if (m_view && m_view->RoomUserRecord(zqid, &member))
            record.onlineState = member.onlineState;
        // The user is in the room: counted online whatever the member data says yet.
        if (own && !CRoomUserBaseInfo::IsPresentState(record.onlineState))
            record.onlineState = kStateOnline;
        // The returned iterator replaces the end iterator, so the view update below can use it
        // after either branch.
        held = m_roster.insert(zqid, record);
        m_online += Present(record);
    } else {
        // The state is left alone here, which is why this branch does not touch m_online.
        held->userId = zqid;
        held->nickName = QString::fromStdString(info.card());
        held->headPic = own ? m_info.GetUserHeadPic() : int(info.picture_id());
        held->role = role;
    }
    if (m_view)
        m_view->UpdateMemberRole(zqid, *held);
}

// Replaces a held record whole. Its old share leaves the count before the new one is added: with 3
// online, swapping a present record for an absent one gives 2, for another present one 3.
void CRoomManagerTeamBll::AddTeamUser(const QString &zqid, const CRoomUserBaseInfo &record)
{
    const auto held = m_roster.constFind(zqid);
    if (held != m_roster.constEnd())
        m_online -= Present(*held);
    m_roster.insert(zqid, record);
    m_online += Present(record);
}

void CRoomManagerTeamBll::DelTeamUser(const QString &zqid)
{
    const auto held = m_roster.constFind(zqid);
    if (held == m_roster.constEnd())
        return;
    // Has to come before the erase, which destroys the record whose state is read. An unknown id
    // has already returned.
    m_online -= Present(*held);
    m_roster.erase(held);
}

// An id outside the team gives a default-constructed record, not an error.
CRoomUserBaseInfo CRoomManagerTeamBll::GetTeamUser(const QString &zqid) const
{
    return m_roster.value(zqid);
}

bool CRoomManagerTeamBll::SetTeamUserState(const QString &zqid, int state)
{
    auto held = m_roster.find(zqid);
    if (held == m_roster.end())
        return false;
    // Reads the old state, so it must run before the assignment. Absent to present adds 1 - 0 = 1;
    // a repeated state adds 0.
    m_online += Present(state) - Present(*held);
    held->onlineState = state;
    return true;
}

// With a roster, only the online states are copied over; without one, the managers among the
// members become the roster. Null or empty member data, or no view, changes nothing.
void CRoomManagerTeamBll::SynchronizateTeamData(const QHash<QString, CRoomUserBaseInfo> *members)
{
    if (!members || members->isEmpty() || !m_view)
        return;
    if (!m_roster.isEmpty()) {
        for (auto it = m_roster.begin(); it != m_roster.end(); ++it) {
            const auto member = members->constFind(it.key());
            // A manager missing from the member data keeps the last known state.
            if (member != members->constEnd())
                it->onlineState = member->onlineState;
        }
        // The loop writes states directly, past m_online, so the count is rebuilt before the view
        // refreshes its rows.
        Recount();
        m_view->RefreshTeamRowsState();
        return;
    }
    // No list yet: the team as the member data knows it; its rows come with the next load.
    for (auto it = members->constBegin(); it != members->constEnd(); ++it)
        if (it->role != kRoleMember)
            m_roster.insert(it.key(), *it);
    Recount();
}

// Counted afresh on each call, so role changes need no bookkeeping like that of m_online.
int CRoomManagerTeamBll::ManagerCount() const
{
    int count = 0;
    for (const CRoomUserBaseInfo &record : m_roster)
        count += record.role != kRoleMember ? 1 : 0;
    return count;
}

// Until the user appears in the roster, as before the first answer, the role is plain member.
int CRoomManagerTeamBll::OwnRoleFromRoster() const
{
    const auto own = m_roster.constFind(m_info.GetUserZqId());
    return own == m_roster.constEnd() ? kRoleMember : own->role;
}

// For bulk changes; it does not depend on the previous value of m_online.
void CRoomManagerTeamBll::Recount()
{
    int online = 0;
    for (const CRoomUserBaseInfo &record : m_roster)
        online += Present(record);
    m_online = online;
}
