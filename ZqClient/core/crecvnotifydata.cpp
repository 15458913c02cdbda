#include "crecvnotifydata.h"

#include "cbuildmessage.h"
#include "clientstartup.h"
#include "dbsqlitelogin.h"
#include "dbsqlitelottery.h"
#include "friend.h"
#include "imchatsch.h"
#include "loginuserconfig.h"
#include "usergroupitem.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/messagehead.h"
#include "BaseClass/monotick.h"
#include "BaseClass/platformname.h"
#include "BaseClass/queuedlogwriter.h"
#include "BaseClass/sqliteoper.h"
#include "BaseClass/utility.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <cstring>

namespace {

// Message ids handled here.
enum : quint32
{
    kReloginNotify = 13,
    kPwdChangedNotify = 34,
    kOnLineFriendResp = 4101,
    kHobbyRoomResp = 4135,
    kUrlsResp = 4138,
    kBrimleLevelResp = 4154,
    kBrimleMidNotify = 4155,
    kRoomUserRoleResp = 4189,
    kBrimleUpgradeNotify = 4221,
    kFriendGroupResp = 4242,
    kFriendListResp = 4243,
    kTarnelResp = 4244,
    kSeverListResp = 4245,
    kScreenUsersResp = 4247,
    kAppointSeverResp = 4248,
    kAdvertiseResp = 4304,
    kCmdConnectResp = 4354,
    kAdvertiseNotify = 4563,
};

constexpr int kIdWidth = 12;
// Where a friend-list packet stands in its list (the delivered packet head).
constexpr quint32 kFriendPacketFirst = 1;
constexpr quint32 kFriendPacketLast = 3;
constexpr quint32 kFriendPacketOnly = 4;
constexpr int kGroupEntrySize = 24;
constexpr int kFriendEntrySize = 232;
constexpr int kRoomEntrySize = 344;
constexpr int kSeverEntrySize = 22;
constexpr int kScreenEntrySize = 52;
constexpr int kUrlEntrySize = 260;
constexpr int kLevelEntrySize = 52;
constexpr int kHobbyEntrySize = int(sizeof(_st_RoomInfo));
constexpr int kAdvertVersionEntrySize = 8;
// 4189 is the 40-byte role-change answer; the main window reads up to its end.
constexpr int kRoomRoleBodySize = 40;
constexpr int kReloginKind = 21;
constexpr int kRoomLevelRefusedLow = 0;
constexpr int kRoomLevelRefusedHigh = 6;

// Integers of a body; an offset past the bytes reads 0.
qint32 I32(const QByteArray &body, int offset)
{
    return ByteReader(body).I32(offset);
}

quint32 U32(const QByteArray &body, int offset)
{
    return ByteReader(body).U32(offset);
}

// Text of a fixed-width field, up to its first zero byte and never past the
// field or the body.
QString Text(const QByteArray &body, int offset, int width)
{
    if (offset < 0 || width <= 0 || offset >= body.size())
        return QString();
    return ByteReader(body).Utf8Field(offset, qMin(width, body.size() - offset));
}

// False (with a log line) when the body cannot hold its fixed part.
bool HasBytes(const QByteArray &body, int needed, const char *what)
{
    if (body.size() >= needed)
        return true;
    qDebug().noquote() << QStringLiteral("%1 body too short: %2 bytes, %3 needed, dropped")
                              .arg(QLatin1String(what))
                              .arg(body.size())
                              .arg(needed);
    return false;
}

// The number of entries to read: the count, cut to the entries actually present.
int EntriesPresent(const QByteArray &body, int start, int entrySize, quint32 count, const char *what)
{
    const int room = body.size() > start ? (body.size() - start) / entrySize : 0;
    if (count > quint32(room)) {
        qDebug().noquote() << QStringLiteral("%1 count %2 exceeds the %3 entries present, cut")
                                  .arg(QLatin1String(what))
                                  .arg(count)
                                  .arg(room);
        return room;
    }
    return int(count);
}

LoginUserConfig *User()
{
    return g_LoginUserConfig;
}

} // namespace

CRecvNotifyData::CRecvNotifyData(INotifyMainWindow *mainWindow, QObject *parent, Timing timing)
    : QObject(parent), m_mainWindow(mainWindow), m_timing(timing),
      m_pending(BacklogRule(), qMax(1, timing.maxPending))
{
    m_start = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    m_programFolder = QCoreApplication::applicationDirPath();
    InitClass();
}

CRecvNotifyData::~CRecvNotifyData()
{
    m_polling = false;
    if (m_watchedScheduler && m_watchedScheduler == g_IMChatSch)
        m_watchedScheduler->RemoveMailboxWatcher(this);
    m_pollTimer.stop();
    disconnect(&m_pollTimer, nullptr, this, nullptr);
    // The records the maps pointed to went to the main window; these maps hold values only.
    m_roomMap.clear();
    m_hobbyRoomMap.clear();
}

void CRecvNotifyData::InitClass()
{
    if (!m_mainWindow) {
        qDebug() << "Main Pointer is NULL, return";
        return;
    }
    m_ownId = OwnIdOfUser();
    connect(&m_pollTimer, &QTimer::timeout, this, &CRecvNotifyData::RecvNotifyData, Qt::UniqueConnection);
    m_polling = true;
    m_pollTimer.start(m_timing.pollMs);
    // The timer sleeps while there is nothing to do; a message wakes it.
    if (g_IMChatSch && m_watchedScheduler != g_IMChatSch) {
        m_watchedScheduler = g_IMChatSch;
        // A flood waiting in the mailbox is bounded by the same rule as here.
        m_watchedScheduler->SetMailboxRule(kWindowCode, BacklogRule());
        m_watchedScheduler->AddMailboxWatcher(this, {kWindowCode}, [this] { WakeUp(); });
    }
}

void CRecvNotifyData::WakeUp()
{
    if (!m_polling)
        return;
    // A message is taken at once; the poll's own period only paces the
    // system's one-a-tick mode and the closing of the authentication link.
    if (m_timing.budgetMs > 0 && !m_closeAuthPending) {
        if (!m_pollTimer.isActive() || m_pollTimer.interval() != 0)
            m_pollTimer.start(0);
        return;
    }
    if (!m_pollTimer.isActive())
        m_pollTimer.start(m_timing.pollMs);
}

bool CRecvNotifyData::IsLoginAnswer(quint32 msgId)
{
    switch (msgId) {
    case kReloginNotify:
    case kPwdChangedNotify:
    case kFriendListResp:
    case kTarnelResp:
    case kSeverListResp:
    case kScreenUsersResp:
    case kAppointSeverResp:
    case kCmdConnectResp:
        return true;
    default:
        return false;
    }
}

bool CRecvNotifyData::IsReplacedByNewer(quint32 msgId)
{
    // Each of these answers carries its whole list, and its handler
    // replaces what the one before stored.
    switch (msgId) {
    case kFriendGroupResp:
    case kHobbyRoomResp:
    case kUrlsResp:
    case kAdvertiseResp:
        return true;
    default:
        return false;
    }
}

QString CRecvNotifyData::OwnIdOfUser() const
{
    return User() ? User()->GetUserBascInfo()->GetZqId() : QString();
}

void CRecvNotifyData::ShowNotice(const QString &text, const QString &title, bool modal)
{
    if (m_notice)
        m_notice->ShowSystemNotice(text, title, modal);
    else
        qDebug().noquote() << QStringLiteral("notice without a window to show it: %1").arg(text);
}

// ---- Polling and dispatch ------------------------------------------------------

bool CRecvNotifyData::IsValidMessage(const QByteArray &message)
{
    STRUCT_MESSAGE_HEAD head;
    if (message.size() < kMessageHeadSize || !ByteReader(message).Record(0, head))
        return false;
    // Some links keep the wire's length in the head, so the body is taken as
    // the bytes after the head and every handler checks that size itself.
    return head.EnterpriseId == kEnterpriseId && head.Result == 0 && head.BodyLength > 0;
}

void CRecvNotifyData::RecvNotifyData()
{
    if (m_handling)
        return;
    CloseAuthLinkIfDue();
    TakeMailbox();
    // One message at a time, the login's answers first, as many as the
    // budget allows; the rest follows right after the events that waited.
    const QPointer<CRecvNotifyData> alive(this);
    QElapsedTimer spent;
    spent.start();
    while (HandleNextPending()) {
        if (!alive || m_handling)
            return;
        if (spent.elapsed() >= m_timing.budgetMs)
            break;
    }
    ScheduleNextTick();
}

void CRecvNotifyData::TakeMailbox()
{
    if (!g_IMChatSch)
        return;
    QList<QByteArray> taken;
    g_IMChatSch->TakeWindowMsgs(kWindowCode, QString(), taken);
    MessageBacklog::Cut cut;
    for (const QByteArray &message : qAsConst(taken)) {
        const MessageBacklog::Cut one = m_pending.Append(message);
        cut.replaced += one.replaced;
        cut.dropped += one.dropped;
        cut.keptDropped += one.keptDropped;
    }
    if (cut.replaced > 0) {
        m_pendingReplaced += quint64(cut.replaced);
        qWarning().noquote() << QStringLiteral("Notification queue: %1 waiting lists replaced by newer ones "
                                               "(%2 so far)")
                                    .arg(cut.replaced)
                                    .arg(m_pendingReplaced);
    }
    if (cut.dropped + cut.keptDropped > 0) {
        m_pendingDropped += quint64(cut.dropped + cut.keptDropped);
        qWarning().noquote()
            << QStringLiteral("Notification queue holds %1 messages: %2 oldest dropped (%3 so far)%4")
                   .arg(qMax(1, m_timing.maxPending))
                   .arg(cut.dropped + cut.keptDropped)
                   .arg(m_pendingDropped)
                   .arg(cut.keptDropped > 0
                            ? QStringLiteral(", %1 of them answers the login needed").arg(cut.keptDropped)
                            : QString());
    }
}

void CRecvNotifyData::ScheduleNextTick()
{
    if (!m_polling)
        return;
    // The authentication link closes a poll period after its last list, so
    // that the login's paced requests still go out over it.
    if (m_closeAuthPending || (!m_pending.IsEmpty() && m_timing.budgetMs <= 0)) {
        m_pollTimer.start(m_timing.pollMs);
        return;
    }
    if (!m_pending.IsEmpty())
        m_pollTimer.start(0);
    else
        m_pollTimer.stop(); // until the scheduler reports a message
}

bool CRecvNotifyData::HandleNextPending()
{
    while (!m_pending.IsEmpty()) {
        const QByteArray message = m_pending.TakeFirst();
        if (IsValidMessage(message)) {
            HandleRecvData(message);
            return true;
        }
        QString id;
        if (message.size() >= 11)
            id = QString::number(U32(message, 7));
        qDebug().noquote() << QStringLiteral("MsgHead Check  Fail, MsgId=") + id;
    }
    return false;
}

void CRecvNotifyData::HandleRecvData(const QByteArray &message)
{
    STRUCT_MESSAGE_HEAD head;
    if (!IsValidMessage(message) || !ByteReader(message).Record(0, head))
        return;
    const QByteArray body = message.mid(kMessageHeadSize);

    // A log-out from inside a handler may delete this receiver.
    const QPointer<CRecvNotifyData> alive(this);
    m_handling = true;
    switch (head.MsgId) {
    case kReloginNotify:
        HandleReloginNotify(body);
        break;
    case kPwdChangedNotify:
        HandlePwdChangedNotify(body);
        break;
    case kOnLineFriendResp:
        HandleGetOnLineFriend(body);
        break;
    case kHobbyRoomResp:
        HandleGetHobbyRoomInfo(body);
        break;
    case kUrlsResp:
        HandleGetUrlsResp(body);
        break;
    case kBrimleLevelResp:
        HandleGetBrimleLevelInfoResp(body);
        break;
    case kBrimleMidNotify:
        HandleMidBrimleNotify(body);
        break;
    case kRoomUserRoleResp:
        HandleChangeRoomUserRole(body);
        break;
    case kBrimleUpgradeNotify:
        HandleBrimleUpGreadeNotify(body);
        break;
    case kFriendGroupResp:
        HandleGetFreindGroupResp(body);
        break;
    case kFriendListResp:
        HandleGetFriendListResp(body);
        break;
    case kTarnelResp:
        HandleGetTarnelResp(body);
        break;
    case kSeverListResp:
        HandleGetSeverListIPResp(body);
        break;
    case kScreenUsersResp:
        HandleGetScreenUsersResp(body);
        break;
    case kAppointSeverResp:
        HandleGetAppointSeverResp(body);
        break;
    case kAdvertiseResp:
        HandleAdvertiseResp(body);
        break;
    case kCmdConnectResp:
        HandleCMDConnectResp(body);
        break;
    case kAdvertiseNotify:
        HandleAdvertiseNotify(body);
        break;
    default:
        m_unknownIds.Note(head.MsgId);
    }
    if (alive)
        m_handling = false;
}

// ---- Authentication phase ------------------------------------------------------

void CRecvNotifyData::DisAuthsSeverConnect()
{
    m_ownId = OwnIdOfUser();
    if (!User())
        return;
    // The link closes at the next tick: the login's paced requests that follow
    // the four lists still go out over it, as when a tick handled one answer.
    if (m_roomsReceived && m_severListReceived && User()->GetFriendGroupsReceived() &&
        User()->GetFriendListReceived())
        m_closeAuthPending = true;
}

void CRecvNotifyData::CloseAuthLinkIfDue()
{
    if (!m_closeAuthPending)
        return;
    m_closeAuthPending = false;
    if (g_IMChatSch)
        g_IMChatSch->DeleteAuthLink();
    qDebug() << "DrovekSever is Close by ZqClient";
}

void CRecvNotifyData::HandleGetFreindGroupResp(const QByteArray &body)
{
    if (User())
        User()->SetFriendGroupsReceived(true);
    DisAuthsSeverConnect();
    if (!HasBytes(body, 20, "GetFriendGroupMsgResp"))
        return;
    const qint32 result = I32(body, 0);
    if (result != 0) {
        qDebug().noquote() << Utility::GetErrorText(result);
        return;
    }
    const qint32 count = I32(body, 16);
    if (count <= 0) {
        qDebug() << "GetFriendGroup Fail iCount <= 0";
        return;
    }
    const int entries = EntriesPresent(body, 20, kGroupEntrySize, quint32(count), "GetFriendGroup");
    QMap<qint16, UserGroupItem *> groups;
    DBSqliteLogin *db = GetDBSqliteLogin();
    for (int i = 0; i < entries; ++i) {
        const int at = 20 + i * kGroupEntrySize;
        const qint32 wireId = I32(body, at);
        qint16 groupId = 0;
        if (!GroupIdFromWire(wireId, groupId)) {
            qWarning() << "GetFriendGroup: group id" << wireId << "outside 16 bits dropped";
            continue;
        }
        const QString name = Text(body, at + 4, 20);
        auto *item = new UserGroupItem;
        item->SetGroupInfo(groupId, name);
        // A later entry with the same id wins; the earlier record is not handed on.
        delete groups.value(groupId, nullptr);
        groups.insert(groupId, item);
        if (db)
            db->InsertFriendGroup(wireId, name);
    }
    if (!groups.isEmpty() && m_mainWindow) {
        m_mainWindow->HandleSaveGroupListMap(groups);
        return;
    }
    qDeleteAll(groups);
}

void CRecvNotifyData::HandleGetFriendListResp(const QByteArray &body)
{
    // The list comes in packets; only its last one completes it. Taken as
    // received at the first packet, the authentication link was closed with
    // the rest of a large list still on its way.
    const quint32 position = body.size() >= 24 ? U32(body, 16) : kFriendPacketOnly;
    const bool lastPacket = position == kFriendPacketLast || position == kFriendPacketOnly;
    const bool firstPacket = position == kFriendPacketFirst || position == kFriendPacketOnly;
    if (!HasBytes(body, 24, "GetFriendListMsg") || I32(body, 0) != 0) {
        // A failed or unreadable answer ends the list as it stands; its
        // version is not stored, so the next login asks again.
        if (body.size() >= 4 && I32(body, 0) != 0)
            qDebug().noquote() << Utility::GetErrorText(I32(body, 0));
        if (User()) {
            User()->SetPendingFriendListVer(-1);
            User()->SetFriendListReceived(true);
        }
        DisAuthsSeverConnect();
        return;
    }
    const quint32 count = U32(body, 20);
    if (firstPacket)
        m_friendsInList = 0;
    qDebug().noquote() << QStringLiteral("Friends Count = %1").arg(count);
    const int entries = EntriesPresent(body, 24, kFriendEntrySize, count, "GetFriendList");
    QMap<QString, Friend *> friends;
    DBSqliteLogin *db = GetDBSqliteLogin();
    for (int i = 0; i < entries; ++i) {
        const int at = 24 + i * kFriendEntrySize;
        const qint32 wireGroupId = I32(body, at);
        qint16 groupId = 0;
        if (!GroupIdFromWire(wireGroupId, groupId)) {
            qWarning() << "GetFriendList: group id" << wireGroupId << "outside 16 bits dropped";
            continue;
        }
        UserBascInfo info;
        info.SetRemark(Text(body, at + 72, 32));
        info.SetZqId(Text(body, at + 28, kIdWidth));
        info.SetNickName(Text(body, at + 40, 32));
        info.SetStatus(I32(body, at + 20));
        info.SetHeadPic(I32(body, at + 4));
        info.SetSignature(Text(body, at + 104, 128));
        auto *buddy = new Friend;
        buddy->setGroupId(groupId);
        buddy->setBascInfo(info);
        delete friends.value(info.GetZqId(), nullptr);
        friends.insert(info.GetZqId(), buddy);
        if (db)
            db->InsertFriend(wireGroupId, info);
    }
    m_friendsInList += entries;
    if (lastPacket) {
        FriendListComplete();
        DisAuthsSeverConnect();
    }
    if (!friends.isEmpty() && m_mainWindow) {
        m_mainWindow->HandleSaveFriendListMap(friends, I32(body, 16));
        return;
    }
    qDeleteAll(friends);
}

void CRecvNotifyData::FriendListComplete()
{
    LoginUserConfig *user = User();
    if (!user)
        return;
    user->SetFriendListReceived(true);
    const int version = user->GetPendingFriendListVer();
    if (version < 0)
        return;
    // The whole list has arrived and gone to the database writer: its
    // version and size are stored now, never before.
    user->SetFriendListVer(version);
    user->SetFriendListCount(m_friendsInList);
    user->SetPendingFriendListVer(-1);
    user->WriteConfig();
    qDebug().noquote()
        << QStringLiteral("Friend list version %1 stored with %2 friends").arg(version).arg(m_friendsInList);
}

bool CRecvNotifyData::RoomItemToRoomInfo(const char *entry, int length, _STROOMINFOOFUSER_RESP_ &room)
{
    if (!entry || length < kRoomEntrySize)
        return false;
    const QByteArray e = QByteArray::fromRawData(entry, kRoomEntrySize);
    room.Reset();
    room.nRoomId = I32(e, 0);
    room.nRoomNum = I32(e, 4);
    room.nState = I32(e, 8);
    room.nRole = I32(e, 12);
    room.nSeverPort = I32(e, 16);
    room.nRoomLevel = I32(e, 20);
    room.nRecvMode = I32(e, 24);
    room.nRoomType = I32(e, 28);
    room.nFlag = I32(e, 32);
    room.nHeadPic = I32(e, 20) != 0 ? I32(e, 36) : I32(e, 28);
    _STROOMINFOOFUSER_RESP_::CopyText(room.szRoomName, sizeof(room.szRoomName),
                                      QByteArray::fromRawData(entry + 40, 32));
    // A dotted IPv4 address needs at most 15 bytes; the 16th stays the terminator.
    _STROOMINFOOFUSER_RESP_::CopyText(room.szSeverIp, sizeof(room.szSeverIp) - 1,
                                      QByteArray::fromRawData(entry + 72, 16));
    _STROOMINFOOFUSER_RESP_::CopyText(room.szIntroduce, sizeof(room.szIntroduce),
                                      QByteArray::fromRawData(entry + 88, 256));
    return true;
}

void CRecvNotifyData::HandleGetTarnelResp(const QByteArray &body)
{
    m_roomsReceived = true;
    DisAuthsSeverConnect();
    if (!HasBytes(body, 24, "GetTarnelMsg"))
        return;
    const qint32 result = I32(body, 0);
    if (result != 0 && result != 24) {
        qDebug().noquote() << Utility::GetErrorText(result);
        return;
    }
    if (Text(body, 4, kIdWidth) != m_ownId) {
        qDebug() << "GetTarnelResp But ZqID Is Not My";
        return;
    }
    const qint32 position = I32(body, 16);
    if (position == 1 || position == 4)
        m_roomMap.clear();
    const int entries = EntriesPresent(body, 24, kRoomEntrySize, U32(body, 20), "GetTarnel");
    for (int i = 0; i < entries; ++i) {
        const int at = 24 + i * kRoomEntrySize;
        _STROOMINFOOFUSER_RESP_ room;
        if (RoomItemToRoomInfo(body.constData() + at, body.size() - at, room))
            m_roomMap.insert(room.nRoomId, room);
    }
    if ((position == 3 || position == 4) && m_mainWindow)
        m_mainWindow->HandleSaveTarnelMap(m_roomMap);
}

void CRecvNotifyData::HandleGetSeverListIPResp(const QByteArray &body)
{
    m_severListReceived = true;
    DisAuthsSeverConnect();
    if (!HasBytes(body, 20, "GetSeverListIP"))
        return;
    if (I32(body, 0) != 0) {
        qDebug() << "GetAllSeverIP Fail";
        ShowNotice(QStringLiteral("服务器连接失败"), QString(), true);
        return;
    }
    const quint32 count = U32(body, 16);
    if (count > kMaxServers) {
        qDebug() << "Serev count is More";
        return;
    }
    const int entries = EntriesPresent(body, 20, kSeverEntrySize, count, "GetSeverListIP");
    for (int i = 0; i < entries; ++i) {
        const int at = 20 + i * kSeverEntrySize;
        const quint16 port = ByteReader(body).U16(at + 20);
        if (g_IMChatSch)
            g_IMChatSch->InitDll(I32(body, at), Text(body, at + 4, 16), port);
    }
    const QString accountId = Text(body, 4, kIdWidth);
    if (g_IMChatSch) {
        g_IMChatSch->SetLoginUserId(accountId);
        g_IMChatSch->SetLoginUserPath(User() ? User()->GetUserDir() : QString());
    }
    if (m_mainWindow)
        m_mainWindow->LoadContactCache();
    const quint32 status = User() ? quint32(User()->GetUserBascInfo()->GetStatus()) : 0;
    CBuildMessage::BuildCmdLoginMessage(accountId, status);
    CBuildMessage::BuildAdvertLogin(accountId);
    CBuildMessage::BuildLotteryConnect(accountId);
}

void CRecvNotifyData::HandleGetScreenUsersResp(const QByteArray &body)
{
    if (!HasBytes(body, 20, "HandleGetScreenUsersResp"))
        return;
    if (I32(body, 0) != 0)
        return;
    DBSqliteLogin *db = GetDBSqliteLogin();
    if (!db) {
        qDebug() << "HandleGetScreenUsersResp: no chat database";
        return;
    }
    db->ClearTable(QStringLiteral("ShieldPerson"));
    const int entries = EntriesPresent(body, 20, kScreenEntrySize, U32(body, 16), "GetScreenUsers");
    for (int i = 0; i < entries; ++i) {
        const int at = 20 + i * kScreenEntrySize;
        const QString name = Text(body, at + 20, 32);
        db->SaveShieldPerson(name, Text(body, at + 8, kIdWidth), name, I32(body, at), I32(body, at + 4));
    }
}

void CRecvNotifyData::HandleGetAppointSeverResp(const QByteArray &body)
{
    if (!HasBytes(body, 4, "GetAppointSever"))
        return;
    if (I32(body, 0) != 0) {
        qDebug() << "GetAllSeverIP Fail";
        ShowNotice(QStringLiteral("服务器连接失败"), QString(), true);
    }
}

// ---- Login and IM link ---------------------------------------------------------

void CRecvNotifyData::HandleCMDConnectResp(const QByteArray &body)
{
    if (!HasBytes(body, 18, "CMDConnectResp"))
        return;
    const qint16 result = ByteReader(body).I16(12);
    if (result != 0) {
        qCWarning(lcLogin).noquote() << QStringLiteral("CMD Sever Connect Fail")
                                     << Utility::GetErrorText(result);
        return;
    }
    qCInfo(lcLogin) << "CMD Sever Connect accepted the login";
    if (m_mainWindow) {
        m_mainWindow->OnCmdLoginAnswer(body);
        m_mainWindow->StartKeepAliveTimer();
    }
    if (User()) {
        User()->SetServerTime(U32(body, 14));
        User()->SetServerTimeTick(MonoTick::Now());
    }
    CBuildMessage::BuildGetOnlineFriends();
}

void CRecvNotifyData::HandleGetOnLineFriend(const QByteArray &body)
{
    if (!HasBytes(body, 16, "OnLine MsgResp"))
        return;
    const qint32 result = I32(body, 12);
    if (result != 0) {
        qDebug().noquote() << QStringLiteral("OnLine MsgResp is Error, iResult=%1").arg(result);
        return;
    }
    if (m_mainWindow)
        m_mainWindow->HandleTheOnLineStateFriend(body, true);
}

void CRecvNotifyData::HandleReloginNotify(const QByteArray &body)
{
    if (!HasBytes(body, 16, "ReloginNotify"))
        return;
    if (Text(body, 0, kIdWidth) != m_ownId || m_ownId.isEmpty() || I32(body, 12) != kReloginKind)
        return;
    if (User()) {
        User()->SetAutoLogin(false);
        User()->SetRememberPwd(false);
        User()->WriteConfig();
    }
    ResetLoginInfoFlags(true);
    if (m_mainWindow)
        m_mainWindow->ForceOffline();
    if (g_IMChatSch)
        g_IMChatSch->DeleteLinkObjs();
    ShowNotice(QStringLiteral("该账号在异地登录！"), QStringLiteral("系统提示"), false);
    if (m_mainWindow)
        m_mainWindow->LogOutSystem();
}

void CRecvNotifyData::HandlePwdChangedNotify(const QByteArray &body)
{
    if (!HasBytes(body, kIdWidth, "PwdChangedNotify"))
        return;
    if (m_ownId.isEmpty() || Text(body, 0, kIdWidth) != m_ownId)
        return;
    ShowNotice(QStringLiteral("由于密码变更,需要重新登录！"), QString(), true);
    if (m_mainWindow)
        m_mainWindow->LogOutSystem();
}

void CRecvNotifyData::ResetLoginInfoFlags(bool clear)
{
    const QString path = ClientStartup::LoginDatabasePath();
    if (!QFileInfo::exists(path)) {
        qDebug().noquote() << QStringLiteral("ResetLoginInfoFlags: %1 is missing").arg(path);
        return;
    }
    SQLiteOper db(path);
    if (!db.SqlConnect(path))
        return;
    const QString sql =
        clear ? QStringLiteral("UPDATE LoginInfo SET userRPwd = 0 , autLogin = 0 WHERE userZqId = ?;")
              : QStringLiteral("UPDATE LoginInfo SET userRPwd = 1 , autLogin = 1 WHERE userZqId = ?;");
    db.Sqlite_execBind(sql, {m_ownId});
    db.SqlDisconnect();
}

void CRecvNotifyData::HandleGetUrlsResp(const QByteArray &body)
{
    if (!HasBytes(body, 20, "HandleGetUrlsResp"))
        return;
    const qint32 result = I32(body, 12);
    if (result != 0) {
        qDebug().noquote() << QStringLiteral("HandleGetUrlsResp MsgResult is Error: ") +
                                  Utility::GetErrorText(result);
        return;
    }
    DBSqliteLottery *db = GetDBSqliteLottery();
    if (!db) {
        qDebug() << "HandleGetUrlsResp: no lottery database";
        return;
    }
    db->DeleteAllClientUrls();
    const QString version = User() ? User()->GetClientVersion() : QString();
    const int entries = EntriesPresent(body, 20, kUrlEntrySize, U32(body, 16), "GetUrls");
    for (int i = 0; i < entries; ++i) {
        const int at = 20 + i * kUrlEntrySize;
        db->SaveClientUrl(I32(body, at), Text(body, at + 4, 256), version, 0, QString());
    }
}

void CRecvNotifyData::HandleGetHobbyRoomInfo(const QByteArray &body)
{
    if (!HasBytes(body, 20, "HandleGetHobbyRoomInfo"))
        return;
    const qint32 result = I32(body, 12);
    if (result != 0) {
        qDebug().noquote() << QStringLiteral("check Hobby RoomInfo fail: ") + Utility::GetErrorText(result);
        return;
    }
    m_hobbyRoomMap.clear();
    const int entries = EntriesPresent(body, 20, kHobbyEntrySize, U32(body, 16), "GetHobbyRoomInfo");
    for (int i = 0; i < entries; ++i) {
        _st_RoomInfo room;
        if (!ByteReader(body).Record(20 + i * kHobbyEntrySize, room))
            break;
        room.Normalise();
        m_hobbyRoomMap.insert(room.nRoomId, room);
    }
    if (m_hobbyRoomMap.isEmpty()) {
        qDebug() << "HobbyRoom Count is 0";
        return;
    }
    if (m_mainWindow)
        m_mainWindow->SetRecommendRooms(m_hobbyRoomMap);
}

// ---- Rooms -------------------------------------------------------------------------

void CRecvNotifyData::HandleGetBrimleLevelInfoResp(const QByteArray &body)
{
    if (!HasBytes(body, 24, "HandleGetBrimleLevelInfoResp"))
        return;
    const qint32 error = I32(body, 0);
    if (error != 0) {
        qDebug().noquote() << QStringLiteral("HandleGetBrimleLevelInfoResp Fail, ErrId=%1").arg(error);
        return;
    }
    QList<QStringList> rows;
    const int entries = EntriesPresent(body, 24, kLevelEntrySize, U32(body, 20), "GetBrimleLevelInfo");
    for (int i = 0; i < entries; ++i) {
        const int at = 24 + i * kLevelEntrySize;
        rows << QStringList{QString::number(I32(body, at)),
                            QString::number(I32(body, at + 40)),
                            QString::number(I32(body, at + 44)),
                            QString::number(I32(body, at + 48)),
                            QString::number(I32(body, at + 36)),
                            Text(body, at + 4, 32),
                            QStringLiteral("0"),
                            QStringLiteral("0")};
    }
    Utility::SetRoomLevelList(rows);
    SaveBrimleLevels(rows);
}

QString CRecvNotifyData::MakeBrimleLevelSql(const QStringList &row, QVariantList &values)
{
    values.clear();
    if (row.size() != 8)
        return QString();
    // Numbers go in as numbers and the two quoted columns as text, so the rows
    // are stored as the literal statement stored them.
    for (int i = 0; i < row.size(); ++i) {
        bool isNumber = false;
        const qlonglong number = row.at(i).toLongLong(&isNumber);
        if (i == 5 || i == 7 || !isNumber)
            values << row.at(i);
        else
            values << number;
    }
    return QStringLiteral(
        "REPLACE INTO BrimmleUpgrade(RoomLevel, NumberOfPeoele, TipsAirNum, PersonalMsgNum, "
        "UpdateMoney ,LevelName, Flag1, Flag2)                    "
        "VALUES(?,?,?,?,?,?,?,?);");
}

void CRecvNotifyData::SaveBrimleLevels(const QList<QStringList> &rows)
{
    const QString path = m_programFolder + QStringLiteral("/data.db");
    if (!QFileInfo::exists(path)) {
        // The file ships with the program; opening would create an empty one.
        qDebug().noquote() << QStringLiteral("SaveBrimleLevels: %1 is missing").arg(path);
        return;
    }
    SQLiteOper db(path);
    if (!db.SqlConnect(path))
        return;
    for (const QStringList &row : rows) {
        QVariantList values;
        const QString sql = MakeBrimleLevelSql(row, values);
        if (sql.isEmpty())
            continue;
        Utility::Delay(kLevelRowDelayMs);
        db.Sqlite_execBind(sql, values);
    }
    db.SqlDisconnect();
}

void CRecvNotifyData::HandleBrimleUpGreadeNotify(const QByteArray &body)
{
    if (!HasBytes(body, 40, "HandleBrimleUpGreadeNotify"))
        return;
    const qint32 level = I32(body, 16);
    if (level == kRoomLevelRefusedLow || level == kRoomLevelRefusedHigh) {
        qDebug().noquote()
            << QStringLiteral("HandleBrimleUpGreadeNotify But RoomLever Is Error, RoomLever=%1").arg(level);
        return;
    }
    const qint32 roomId = I32(body, 0);
    const QString address = Text(body, 20, 16);
    const qint32 port = I32(body, 36);
    qDebug().noquote() << QStringLiteral("Upgrade RoomId=%1 NewRoomIP=%2 NewRoomPort=%3 NewRoomLevel=%4")
                              .arg(roomId)
                              .arg(address)
                              .arg(port)
                              .arg(level);
    if (m_mainWindow)
        m_mainWindow->UpdateBrimleInfo(roomId, address, port, level);
}

void CRecvNotifyData::HandleMidBrimleNotify(const QByteArray &body)
{
    if (!HasBytes(body, 32, "BrimleMidNotify"))
        return;
    const qint32 kind = I32(body, 0);
    if (kind <= 0) {
        qDebug().noquote() << QStringLiteral("Msg BrimleMidNotify ") << kind;
        return;
    }
    const QString text1 = Text(body, 8, kIdWidth);
    const QString text2 = Text(body, 20, kIdWidth);
    const QString text3 = Text(body, 32, body.size() - 32);
    if (m_mainWindow)
        m_mainWindow->HandleBrimleMidNotify(unsigned(kind), I32(body, 4), text1, text2, text3);
}

void CRecvNotifyData::HandleChangeRoomUserRole(const QByteArray &body)
{
    if (!HasBytes(body, kRoomRoleBodySize, "HandleChangeRoomUserRole"))
        return;
    const qint32 error = I32(body, 0);
    if (error != 0) {
        qDebug().noquote() << QStringLiteral("HandleChangeRoomUserRole Fail, ErrId=%1").arg(error);
        return;
    }
    if (m_mainWindow)
        m_mainWindow->ChangeRoomUserRole(body);
}

// ---- Advertising link --------------------------------------------------------------

void CRecvNotifyData::HandleAdvertiseResp(const QByteArray &body)
{
    if (!HasBytes(body, 20, "AdvertiseResp"))
        return;
    const qint32 count = I32(body, 16);
    if (I32(body, 0) != 0 || count <= 0) {
        qDebug() << "Advertise Connect Error or iCount is 0";
        return;
    }
    LoginUserConfig *user = User();
    if (!user)
        return;
    user->ReadConfig();
    static const char *const kLogTexts[] = {"AD_POP_VER", "AD_ROLL_VER", "AD_BROADSIDE_VER",
                                            "AD_TITLEBAR_VER"};
    const int entries = EntriesPresent(body, 20, kAdvertVersionEntrySize, quint32(count), "Advertise");
    for (int i = 0; i < entries; ++i) {
        const int at = 20 + i * kAdvertVersionEntrySize;
        const qint32 kind = I32(body, at);
        const qint32 version = I32(body, at + 4);
        int stored = 0;
        switch (kind) {
        case 0:
            stored = user->GetAdPopVer();
            break;
        case 1:
            stored = user->GetAdRoolVer();
            break;
        case 2:
            stored = user->GetAdBroadVer();
            break;
        case 3:
            stored = user->GetAdTitleVer();
            break;
        default:
            qDebug().noquote() << QStringLiteral("Advertise Type is noExists") << kind;
            return;
        }
        qDebug().noquote()
            << QStringLiteral("AdSever %1[%2]").arg(QLatin1String(kLogTexts[kind])).arg(version);
        if (version == stored)
            continue;
        CBuildMessage::BuildGetAdvertise(m_ownId, quint32(kind));
    }
}

void CRecvNotifyData::HandleAdvertiseNotify(const QByteArray &body)
{
    if (!HasBytes(body, 24, "AdvertiseNotify"))
        return;
    if (I32(body, 0) != 0)
        return;
    const qint32 version = I32(body, 16);
    const qint32 kind = I32(body, 20);
    const QString url = Text(body, 24, 256);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->SaveAdvertise(kind, version, url, 1, 1);
    SaveAdvertiseVer(kind, version);
    const QString text = JudjeAdTypeAndUrl(kind, url);
    if (!text.isEmpty() && m_mainWindow)
        m_mainWindow->UpdateAdvertiseUrls(text);
}

void CRecvNotifyData::SaveAdvertiseVer(int kind, int version)
{
    LoginUserConfig *user = User();
    if (!user)
        return;
    switch (kind) {
    case 0:
        user->SetAdPopVer(version);
        break;
    case 1:
        user->SetAdRoolVer(version);
        break;
    case 2:
        user->SetAdBroadVer(version);
        break;
    case 3:
        user->SetAdTitleVer(version);
        break;
    default:
        qDebug().noquote() << QStringLiteral("this AdType is unKnow") << kind;
        return;
    }
    user->WriteConfig();
}

QString CRecvNotifyData::JudjeAdTypeAndUrl(int kind, const QString &url)
{
    if (url.isEmpty())
        return QString();
    const QString form = QStringLiteral("%1*%2*%3");
    switch (kind) {
    case 0:
        StartGlimmet(url);
        return QString();
    case 3:
        return form.arg(url, QString(), QString());
    case 1:
        return form.arg(QString(), url, QString());
    case 2:
        return form.arg(QString(), QString(), url);
    default:
        qDebug() << "Advertise Type is UnKnow";
        return QString();
    }
}

bool CRecvNotifyData::StartGlimmet(const QString &url)
{
    const QString program = PlatformName::ProgramPath(m_programFolder, QStringLiteral("Glimmet.exe"));
    if (!QFileInfo::exists(program) || !m_start)
        return false;
    return m_start(program, {url, QStringLiteral("252"), QStringLiteral("172")});
}
