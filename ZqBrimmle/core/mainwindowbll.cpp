#include "mainwindowbll.h"

#include "cbuildmsgtosever.h"
#include "chandledbchat.h"
#include "roommessagecheck.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"
#include "roommsgbinding.h"

#include <QDebug>
#include <QMap>

namespace {

constexpr quint32 kExitRoomAnswer = RoomMsg::AnswerId(RoomMsg::BmqExitRoom); // 4164
constexpr int kRoleMember = 2;
// Columns of a member row, in table order.
enum Column
{
    kColId = 2,
    kColCard = 3,
    kColNick = 4,
    kColLiveness = 5,
    kColHeadPic = 7,
    kColSex = 8,
    kColModCard = 9,
    kColVersion = 10,
    kColLastTime = 11,
    kColumns = 14
};

QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

MainwindowBll::MainwindowBll(ZqRoomBaseInfo &info, CHandleDBChat *db, CModuleRouter *brimle,
                             const MainwindowBllTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_MAINWINDOW, nullptr, {brimle}, FunctionModuleTimings{timings.queueTickMs},
                      parent),
      m_info(info), m_db(db), m_timings(timings)
{
    InitRoomUserlstMapData();
}

MainwindowBll::~MainwindowBll() = default;

bool MainwindowBll::IsOwn(const QString &id) const
{
    return id == m_info.GetUserZqId();
}

void MainwindowBll::ChangeManagerCount(int delta)
{
    m_info.SetManagerCount(m_info.GetManagerCount() + delta);
}

void MainwindowBll::InitRoomUserlstMapData()
{
    if (!m_db)
        return;
    QMap<QString, QString> lastTimes;
    QList<QStringList> rows;
    m_db->SelectLastSpeakers(rows);
    for (const QStringList &row : qAsConst(rows))
        if (row.size() >= 2)
            lastTimes.insert(row.at(0), row.at(1));

    rows.clear();
    if (!m_db->SelectAllUsers(rows)) {
        qWarning().noquote() << "Get room users from db is fail";
        return;
    }
    for (const QStringList &row : qAsConst(rows)) {
        if (row.size() < kColumns)
            continue;
        CRoomUserBaseInfo user;
        user.userId = row.at(kColId);
        user.roomCard = row.at(kColCard);
        user.nickName = row.at(kColNick);
        user.liveness = row.at(kColLiveness);
        const bool own = IsOwn(user.userId);
        user.headPic = own ? m_info.GetUserHeadPic() : row.at(kColHeadPic).toInt();
        user.sex = row.at(kColSex).toInt();
        user.cardModCond = row.at(kColModCard).toInt();
        // A card never set (or the id itself) has no version to ask for.
        user.version =
            user.roomCard.isEmpty() || user.roomCard == user.userId ? 0u : row.at(kColVersion).toUInt();
        const QString spoke = lastTimes.value(user.userId);
        user.lastSpeakTime = spoke.isEmpty() ? row.at(kColLastTime) : spoke;
        user.onlineState = own ? m_info.GetUserState() : 2;
        user.role = kRoleMember; // the stored role is not trusted; the server's team list sets it
        m_unconfirmed << user.userId;
        m_unconfirmedLeft.insert(user.userId);
        m_versions.insert(user.userId, int(user.version));
        m_users.insert(user.userId, user);
    }
    m_noLocalMembers = m_versions.isEmpty();
    m_allCount = rows.size();
}

QStringList MainwindowBll::GetUnconfirmedIds() const
{
    QStringList ids;
    for (const QString &id : m_unconfirmed)
        if (m_unconfirmedLeft.contains(id))
            ids << id;
    return ids;
}

void MainwindowBll::StoreUser(const CRoomUserBaseInfo &user)
{
    if (!m_db)
        return;
    // A member list arrives one entry per call: its rows are staged and queued
    // as one write at the end of this turn of the event loop. The database
    // queues them before any later write of its own, at a flush and when it
    // closes, so none is lost or overtaken.
    m_db->StageBrimleUserInfo(user.userId, user.nickName, user.roomCard, user.liveness, user.role,
                              user.headPic, user.sex, user.cardModCond, user.version, user.lastSpeakTime,
                              user.spareNumber, user.spareText);
    if (!m_storeScheduled) {
        m_storeScheduled = true;
        QMetaObject::invokeMethod(this, &MainwindowBll::QueueStoredUsers, Qt::QueuedConnection);
    }
}

void MainwindowBll::QueueStoredUsers()
{
    m_storeScheduled = false;
    if (m_db)
        m_db->QueueStagedUsers();
}

bool MainwindowBll::AddOrUpdateRoomUser(const QString &id, const CRoomUserBaseInfo &record, bool replace)
{
    bool replaced = false;
    TakeInUser(id, record, replace, &replaced);
    return replaced;
}

QHash<QString, CRoomUserBaseInfo>::iterator
MainwindowBll::TakeInUser(const QString &id, const CRoomUserBaseInfo &record, bool replace, bool *replaced)
{
    *replaced = false;
    m_unconfirmedLeft.remove(id);
    m_departed.remove(id);
    auto it = m_users.find(id);
    if (it == m_users.end())
        return InsertUser(id, record);
    if (!replace) {
        it->onlineState = record.onlineState;
        it->cardModCond = record.cardModCond;
        if (m_db)
            m_db->DBUpdateUserVersion(id, int(record.version));
        return it;
    }
    // Merge: non-empty texts and the descriptive numbers; condition, role, state and version stay.
    for (auto field : {&CRoomUserBaseInfo::nickName, &CRoomUserBaseInfo::alias, &CRoomUserBaseInfo::userId,
                       &CRoomUserBaseInfo::roomCard, &CRoomUserBaseInfo::spareText,
                       &CRoomUserBaseInfo::lastSpeakTime, &CRoomUserBaseInfo::liveness})
        if (!(record.*field).isEmpty())
            (*it).*field = record.*field;
    it->checkType = record.checkType;
    it->sex = record.sex;
    it->clientType = record.clientType;
    it->spareNumber = record.spareNumber;
    it->spareNumber2 = record.spareNumber2;
    it->headPic = record.headPic;
    StoreUser(*it);
    *replaced = true;
    return it;
}

QHash<QString, CRoomUserBaseInfo>::iterator MainwindowBll::InsertUser(const QString &id,
                                                                      const CRoomUserBaseInfo &record)
{
    // The record goes into the hash once and is completed there.
    auto it = m_users.insert(id, record);
    if (it->roomCard.isEmpty())
        it->roomCard = it->nickName.isEmpty() ? it->userId : it->nickName;
    // Without stored members every member is asked for (GetNeedUpdateUserIds): no versions to keep.
    if (!m_noLocalMembers)
        m_versions.insert(id, int(it->version));
    ++m_allCount;
    StoreUser(*it);
    return it;
}

bool MainwindowBll::UpdateRoomUserDetails(const QString &id, const CRoomUserBaseInfo &record)
{
    if (m_departed.contains(id)) {
        // Asked for before the member left or was removed: the answer must not bring it back.
        qInfo().noquote() << "member details for" << id << "who left the room are dropped";
        return false;
    }
    return AddOrUpdateRoomUser(id, record, true);
}

void MainwindowBll::AddRoomUserFromIdList(const CRoomUserBaseInfo &record, const bool &replace)
{
    const QString id = record.userId;
    const auto held = m_users.constFind(id);
    const bool wasPresent = held != m_users.cend() && CRoomUserBaseInfo::IsPresentState(held->onlineState);
    bool replaced = false;
    const auto it = TakeInUser(id, record, replace, &replaced);
    // The online count follows the held state's class, so a list asked for again counts nobody twice.
    const bool isPresent = CRoomUserBaseInfo::IsPresentState(it->onlineState);
    if (isPresent && !wasPresent)
        ++m_onlineCount;
    else if (!isPresent && wasPresent)
        --m_onlineCount;
    if (replaced && !m_noLocalMembers) {
        auto version = m_versions.find(id);
        if (version != m_versions.end() && version.value() == int(record.version))
            m_versions.erase(version);
    }
}

void MainwindowBll::RemoveRoomUser(const QString &id)
{
    auto it = m_users.find(id);
    if (it == m_users.end())
        return;
    const CRoomUserBaseInfo user = it.value();
    m_users.erase(it);
    m_versions.remove(id);
    m_departed.insert(id);
    if (CRoomUserBaseInfo::IsPresentState(user.onlineState))
        --m_onlineCount;
    if (user.role != kRoleMember)
        ChangeManagerCount(-1);
    --m_allCount;
    if (m_db)
        m_db->DBDeleteUser(id);
}

void MainwindowBll::UpdateRoomUserRole(const QString &id, int role)
{
    auto it = m_users.find(id);
    if (it == m_users.end())
        return;
    const int old = it->role;
    it->role = role;
    if (m_db)
        m_db->DBUpdateUserRole(id, role);
    if (IsOwn(id))
        m_info.SetUserRole(role);
    if (old != kRoleMember && role == kRoleMember)
        ChangeManagerCount(-1);
    else if (old == kRoleMember && role != kRoleMember)
        ChangeManagerCount(+1);
}

void MainwindowBll::SetRoomUserRecordRole(const QString &id, const CRoomUserBaseInfo &record)
{
    // The team list names people in the room: a stored member it names is not one who left meanwhile.
    m_unconfirmedLeft.remove(id);
    m_departed.remove(id);
    if (m_users.contains(id)) {
        UpdateRoomUserRole(id, record.role);
        return;
    }
    // Named by the team list before the id list (or not in it, as a visitor): a member like one the id list
    // brings, counted and stored, whichever of the two lists comes first.
    const auto it = InsertUser(id, record);
    if (CRoomUserBaseInfo::IsPresentState(it->onlineState))
        ++m_onlineCount;
    if (IsOwn(id))
        m_info.SetUserRole(record.role);
}

bool MainwindowBll::UpdateRoomUserState(const QString &id, int state)
{
    auto it = m_users.find(id);
    if (it == m_users.end())
        return true;
    const bool present = CRoomUserBaseInfo::IsPresentState(state);
    if (CRoomUserBaseInfo::IsPresentState(it->onlineState) == present)
        return true;
    it->onlineState = state;
    m_onlineCount += present ? 1 : -1;
    return false;
}

void MainwindowBll::UpdateRoomUserCard(const QString &id, const QString &card, const QString &version)
{
    auto it = m_users.find(id);
    if (it == m_users.end())
        return;
    it->roomCard = card;
    if (!version.isEmpty() && m_db)
        m_db->DBUpdateUserCard(id, card, version);
}

CRoomUserBaseInfo MainwindowBll::GetRoomUser(const QString &id) const
{
    return m_users.value(id);
}

void MainwindowBll::GetNeedUpdateUserIds(QStringList &ids) const
{
    if (m_noLocalMembers) {
        ids = m_users.keys();
        return;
    }
    ids = m_versions.keys();
    ids.sort(); // in id order, as asked for before
}

void MainwindowBll::SendExitRoomReq()
{
    CBuildMsgToSever::BuildExitRoomReq(E_MODULE_MAINWINDOW, quint32(m_info.GetRoomId()),
                                       m_info.GetUserZqId());
}

bool MainwindowBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    if (msgId != kExitRoomAnswer)
        return false;
    HandelMsgExitRoomResp(message);
    return true;
}

void MainwindowBll::HandelMsgExitRoomResp(const QByteArray &message)
{
    BMQ_DiscardRoomResp_PRO_MSG body;
    if (!RoomMessageCheck::ParseBody(message, body)) {
        // A body that does not parse is no answer at all: nothing is acted on.
        qWarning().noquote() << "Prave Msg Fail, MsgId=" << kExitRoomAnswer;
        return;
    }
    if (body.result() != E_OPER_SUCCESS_PRO) {
        // The room stays open and the user is not told; the log keeps the refusal.
        qDebug().noquote() << "leave-room answer with result" << int(body.result())
                           << "- the room stays open";
        return;
    }
    const QString source = Q(body.srczqid());
    const QString target = Q(body.dstzqid());
    const bool ownSource = IsOwn(source);
    const bool ownTarget = IsOwn(target);
    if (!ownSource && !ownTarget) {
        qWarning().noquote() << "Not Client Msg , SrcZqId=" + source << "DestZqId=" + target;
        return;
    }
    // The emptied member table is on disk before ZqClient ends the program.
    if (m_db) {
        m_db->DBClearUserList();
        if (!m_db->Flush(m_timings.exitFlushMs))
            qWarning().noquote() << "the member table was not on disk within" << m_timings.exitFlushMs
                                 << "ms";
    }
    if (ownTarget) {
        if (ownSource)
            CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgExitRoom,
                                                   body.roomid(), source, QString());
        else // ZqClient reads the remover at 4 and the removed (own) id at 16.
            CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_BRIMLE, CBuildMsgToSever::kMsgRemovedFromRoom,
                                                   body.roomid(), source, target);
    }
    emit CloseWindow();
}
