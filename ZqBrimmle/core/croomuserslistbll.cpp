/*
 * Fills the room's member data from the server in two phases and sends the member actions of the
 * panel. The parts of the id list are stored through the view; the last part collects the ids that
 * need details and starts the request timer. Each tick then asks for one batch, and the tick that
 * finds m_pendingIds empty stops the timer and sends the follow-up requests. Detail answers arrive
 * separately and update the view part by part. The ban flags kept per role decide what a role ban
 * request asks for.
 */
#include "croomuserslistbll.h"

#include "cbuildmsgtosever.h"
#include "chandledbchat.h"
#include "iroomuserslistview.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"

#include <QDebug>

namespace {

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

CRoomUsersListBll::CRoomUsersListBll(const ZqRoomBaseInfo &info, IRoomUsersListView *view, CHandleDBChat *db,
                                     const QList<CModuleRouter *> &routers,
                                     const RoomUsersListBllTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_ROOMUSERS, view, routers, FunctionModuleTimings{timings.queueTickMs, 1},
                      parent),
      m_info(info), m_view(view), m_db(db), m_ownId(info.GetUserZqId())
{
    // Only the interval is set here. The timer starts once the last part of an id list has been
    // handled, so no detail request goes out before that.
    m_requestTimer.setInterval(timings.requestMs);
    connect(&m_requestTimer, &QTimer::timeout, this, &CRoomUsersListBll::SendMsgGetRoomUserInfo);
}

CRoomUsersListBll::~CRoomUsersListBll() = default;

bool CRoomUsersListBll::CanBanMember() const
{
    // The permission word is read afresh on each call, so a changed role counts at once. A word of
    // 12 grants both banning and removing, 8 only removing.
    return (m_info.GetRoleTypeLimits(m_info.GetUserRole()).limits & kBanBit) != 0;
}

bool CRoomUsersListBll::CanRemoveMember() const
{
    return (m_info.GetRoleTypeLimits(m_info.GetUserRole()).limits & kRemoveBit) != 0;
}

int CRoomUsersListBll::CompareRole(int actor, int target)
{
    // Equal roles are settled first, because the switch would return 1 for a manager against a
    // manager or a planner against a planner.
    if (actor == target)
        return -1;
    switch (actor) {
    case 1: // a manager outranks every other role for banning
        return 1;
    case 3: // a planner every role but the managers
        return target == 1 ? -1 : 1;
    default:
        return -1;
    }
}

bool CRoomUsersListBll::GetRoleSpeakState(int role, bool &banned) const
{
    const auto it = m_roleBanned.constFind(role);
    if (it == m_roleBanned.cend())
        return false;
    banned = it.value();
    return true;
}

void CRoomUsersListBll::SetRoleSpeakState(int role, bool banned)
{
    // Only roles that already have an entry are overwritten. With role 1 false and role 3 true, a
    // call with role 0 and true leaves 0, 1 and 3 all true, while role 4 still has no entry.
    if (role == 0)
        for (auto it = m_roleBanned.begin(); it != m_roleBanned.end(); ++it)
            it.value() = banned;
    m_roleBanned.insert(role, banned);
}

void CRoomUsersListBll::SendBanRoleSpeakMsg(int role)
{
    if (!e_BrimleRolesType_PRO_IsValid(role)) {
        qWarning().noquote() << "SendBanRoleSpeakMsg: no such role" << role << ", not sent";
        return;
    }
    // GetRoleSpeakState leaves this untouched for a role without an entry, so such a role counts
    // as not banned and the request asks for a ban.
    bool banned = false;
    GetRoleSpeakState(role, banned);
    // Asks for the opposite of what is shown: a banned role may speak again (1), another is banned (0).
    CBuildMsgToSever::BuildSetBrimleUserSpeakReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()), m_ownId,
                                                 QString(), e_BOOLType_PRO(banned ? 1 : 0),
                                                 e_BrimleRolesType_PRO(role));
}

void CRoomUsersListBll::SendBanUserSpeakMsg(const QString &id, bool notBanned, int role)
{
    // An empty id would ban the whole role.
    if (!IsUsableId(id, "SendBanUserSpeakMsg"))
        return;
    if (!e_BrimleRolesType_PRO_IsValid(role)) {
        qWarning().noquote() << "SendBanUserSpeakMsg: no such role" << role << ", not sent";
        return;
    }
    // The flag sent says whether the member may speak, the reverse of a ban flag: notBanned true
    // sends 0 and bans, false sends 1 and lifts the ban.
    CBuildMsgToSever::BuildSetBrimleUserSpeakReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()), m_ownId, id,
                                                 e_BOOLType_PRO(notBanned ? 0 : 1),
                                                 e_BrimleRolesType_PRO(role));
}

void CRoomUsersListBll::SendDeleteUserMsg(const QString &id)
{
    if (!IsUsableId(id, "SendDeleteUserMsg"))
        return;
    CBuildMsgToSever::BuildDiscardRoomUserReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()), m_ownId, id);
}

// Shared by the friend, chat and information requests, which differ only in message id. They carry
// the main window's module number, not this list's.
void CRoomUsersListBll::SendClientUserReq(quint32 msgId, const QString &id) const
{
    CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_MAINWINDOW, msgId, quint32(m_info.GetRoomId()), m_ownId,
                                           id);
}

void CRoomUsersListBll::SendAddFriendMsg(const QString &id)
{
    SendClientUserReq(CBuildMsgToSever::kMsgAddFriend, id);
}

void CRoomUsersListBll::SendChatMsg(const QString &id)
{
    SendClientUserReq(CBuildMsgToSever::kMsgChatWithUser, id);
}

void CRoomUsersListBll::SendLookUserInfoMsg(const QString &id)
{
    SendClientUserReq(CBuildMsgToSever::kMsgShowUserInfo, id);
}

void CRoomUsersListBll::SendGetOfflineMsg()
{
    // The newest stored line by time, then version; without one the whole history is asked for.
    QString time;
    quint32 version = 0;
    QList<QStringList> rows;
    // The order of the tests matters: a null database ends the chain before the query, and the row
    // is read only if it exists and has both columns, version first and time second. Otherwise the
    // empty time and version 0 stay.
    if (m_db && m_db->SelectNewestHistoryVersion(rows) && !rows.isEmpty() && rows.first().size() >= 2) {
        version = rows.first().at(0).toUInt();
        time = rows.first().at(1);
    }
    CBuildMsgToSever::BuildGetOfflineMsgReq(E_MODULE_ROOMCHAT, quint32(m_info.GetRoomId()), m_ownId, time,
                                            version);
}

// Runs on every tick until the queue is empty. 90 pending ids give batches of 40, 40 and 10, and
// the fourth tick ends the phase. With no ids at all the first tick ends it, so the follow-up
// requests still go out.
void CRoomUsersListBll::SendMsgGetRoomUserInfo()
{
    if (m_pendingIds.isEmpty()) {
        if (m_view)
            m_view->SynchronizateUserListAndManagerTeamData();
        // The timer repeats, so without this stop each further tick would send the common and
        // offline requests again.
        m_requestTimer.stop();
        qInfo().noquote() << " Update Users info list is Empty";
        CBuildMsgToSever::BuildBrimleCommonReqOnce(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()), m_ownId);
        SendGetOfflineMsg();
        return;
    }
    const int n = qMin(kBatchSize, m_pendingIds.size());
    const QStringList batch = m_pendingIds.mid(0, n);
    // Ids leave the queue when they are requested, not when their details arrive, so an unanswered
    // batch is not asked for again from this queue.
    m_pendingIds.erase(m_pendingIds.begin(), m_pendingIds.begin() + n);
    CBuildMsgToSever::BuildGetBrimleUserInfoReq(E_MODULE_ROOMUSERS, quint32(m_info.GetRoomId()), m_ownId,
                                                batch);
}

bool CRoomUsersListBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    switch (msgId) {
    case kIdListAnswer:
        HandelMsgSaveRoomUserIdToMainHash(message);
        return true;
    case kDetailsAnswer:
        HandelMsgSaveRoomUserLstToMainHash(message);
        return true;
    default:
        return false;
    }
}

bool CRoomUsersListBll::IsUsableId(const QString &id, const char *where)
{
    // The limit counts UTF-8 bytes, not characters: 12 ASCII digits pass, while five Chinese
    // characters take 15 bytes and are refused.
    const int bytes = id.toUtf8().size();
    if (bytes > 0 && bytes <= kIdWidth)
        return true;
    qWarning().noquote() << where << ": a member id of" << bytes << "bytes is skipped:" << id.left(32);
    return false;
}

bool CRoomUsersListBll::IsLastPart(quint32 sent, int entries, quint32 total, const char *where)
{
    // The sum is taken in 64 bits so that a large sent value cannot wrap to a small one and hide
    // the end of the list. With 80 sent, 20 entries and a total of 100, it reaches 100 and the
    // part is the last. An empty list with total 0 is complete at once.
    const quint64 reached = quint64(sent) + quint64(entries);
    if (reached > total)
        qWarning().noquote() << where << ": a part reaches" << reached << "of" << total
                             << "members; the list ends here";
    return reached >= total;
}

// Stores one part of the id list. Without a view the part is dropped whole, and neither the
// pending ids nor the timer change.
void CRoomUsersListBll::HandelMsgSaveRoomUserIdToMainHash(const QByteArray &message)
{
    BMQ_GetBrimleUserZQIDListResp_PRO_MSG body;
    if (!RoomMessageCheck::ParseBody(message, body)) {
        qWarning().noquote() << "HandelMsgSaveRoomUserIdToMainHash->"
                             << "ParseFromArray Is Fail ->MsgId:" << kIdListAnswer;
        return;
    }
    if (!m_view) {
        qWarning().noquote() << "parent prt is null";
        return;
    }
    for (const BMQ_BrimleUserZQIdInfo_PRO &entry : body.userlist()) {
        // Every entry starts from the record's defaults; a field it lacks keeps its default.
        CRoomUserBaseInfo user;
        user.userId = Q(entry.zqid());
        if (!IsUsableId(user.userId, "HandelMsgSaveRoomUserIdToMainHash"))
            continue;
        if (entry.has_time())
            user.version = entry.time();
        if (entry.has_flag())
            user.cardModCond = int(entry.flag());
        if (entry.has_status())
            user.onlineState = int(entry.status());
        // The own user is listed as online whatever status the server gives.
        if (user.userId == m_ownId)
            user.onlineState = 0;
        m_view->SaveRoomUserIdToMainHash(user, false);
    }
    m_view->HideLoadingMovie();
    // The raw entry count is used, skipped ids included, because the total counts them too;
    // counting only stored members could leave the list unfinished forever.
    const bool last =
        IsLastPart(body.sent(), body.userlist_size(), body.total(), "HandelMsgSaveRoomUserIdToMainHash");
    m_view->RefreshUserList(!last);
    if (!last)
        return;
    // From here on the whole list must be known, since earlier parts hold only some of the
    // members.
    m_view->RemoveNothingnessDataFromUserList();
    m_view->RefreshUserStates();
    // Ids left over from an earlier list are dropped before the view supplies the new ones.
    // Starting a running timer restarts its interval, so a repeated list begins its requests anew.
    m_pendingIds.clear();
    m_view->GetNeedUpdateUserIds(m_pendingIds);
    m_requestTimer.start();
}

void CRoomUsersListBll::HandelMsgSaveRoomUserLstToMainHash(const QByteArray &message)
{
    BMQ_GetBrimleUserInfoResp_PRO_MSG body;
    if (!RoomMessageCheck::ParseBody(message, body)) {
        qWarning().noquote() << "HandelMsgSaveRoomUserLstToMainHash->"
                             << "ParseFromArray Is Fail ->MsgId:" << kDetailsAnswer;
        return;
    }
    if (!m_view) {
        qWarning().noquote() << "parent prt is null";
        return;
    }
    QMap<QString, CRoomUserBaseInfo> users;
    for (const BMQ_BrimleUserInfo_PRO &entry : body.userlist()) {
        // Role, version, cardModCond and onlineState are not filled from this answer; they go to
        // the view at the record's defaults.
        CRoomUserBaseInfo user;
        user.userId = Q(entry.zqid());
        if (!IsUsableId(user.userId, "HandelMsgSaveRoomUserLstToMainHash"))
            continue;
        user.nickName = Q(entry.nick());
        user.alias = Q(entry.alias());
        user.roomCard = Q(entry.card());
        // A field that is present but empty becomes "-", while a missing field leaves the text
        // empty.
        if (entry.has_time())
            user.lastSpeakTime = entry.time().empty() ? QStringLiteral("-") : Q(entry.time());
        user.liveness = Q(entry.liveness());
        user.checkType = int(entry.checktype());
        user.sex = int(entry.sex());
        user.clientType = int(entry.clienttype());
        user.headPic = int(entry.picture_id());
        // The own picture comes from the room information, overriding the one in the answer.
        if (user.userId == m_ownId)
            user.headPic = m_info.GetUserHeadPic();
        // The map keeps one record per id, so if an id occurs twice in a part, the later entry is
        // the one whose row is updated.
        users.insert(user.userId, user);
        m_view->SaveRoomUserInfoToMainHash(user, true);
    }
    // Rows are updated once per part, after all its records have been handed to the view.
    m_view->UpdateUserRows(users);
    if (IsLastPart(body.sent(), body.userlist_size(), body.total(), "HandelMsgSaveRoomUserLstToMainHash"))
        m_view->SynchronizateUserListAndManagerTeamData();
}
