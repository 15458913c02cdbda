// The user's rooms in the main window: the room map and its rows, the room
// list after login and the connects to the chat-room servers, the answers to
// joining and connecting, the notices of the room and web servers, the own
// role and the receive mode of each room.

#include "BaseClass/utf8text.h"
#include "mainwindow.h"
#include "tabpagewidget.h"

#include "rooms/myfirstroomtab.h"

#include "qtreewidgetown.h"
#include "rooms/roomchatdialog.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/monotick.h"
#include "BaseClass/utility.h"
#include "WidgetKit/lotteryticketlabel.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/loginuserconfig.h"
#include "core/roomconnecthead.h"

#include <QDebug>
#include <QLabel>
#include <QLayout>

#include <cstring>

namespace {

// Smallest bodies the handlers read.
constexpr int kAddRoomAnswerSize = 352;   // 4185
constexpr int kConnectReplySize = 28;     // 4202
constexpr int kRoomSeverNotifySize = 164; // 117
constexpr int kWebSeverNotifySize = 204;  // 114
constexpr int kRoleAnswerSize = 40;       // 4189

constexpr int kRoomGroupId = 1;
constexpr int kIdWidth = 12;

// The connect head of requests 106 and 107 for the logged-in user.
QByteArray ConnectBlock(const QList<_STROOMINFOOFUSER_RESP_> &rooms)
{
    RoomConnectHead head;
    if (const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr) {
        UserBascInfo copy = *user;
        Utf8Text::PutField(head.ZqID, kIdWidth, copy.GetZqId());
        head.OnlineStatus = quint32(copy.GetStatus());
        Utf8Text::PutField(head.NickName, int(sizeof(head.NickName)), copy.GetNickName());
        head.HeadPicture = copy.GetHeadPic().toUInt();
    }
    head.RoomCount = quint32(rooms.size());
    QByteArray block = RecordBytes(head);
    for (const _STROOMINFOOFUSER_RESP_ &room : rooms)
        block += RecordBytes(room);
    return block;
}

bool Connectable(const _STROOMINFOOFUSER_RESP_ &room)
{
    return room.nRoomLevel == RoomLevelOrdinary && fixedfield::Length(room.szSeverIp) >= 3 &&
           room.nSeverPort > 0;
}

bool TooShort(const char *handler, const QByteArray &body, int minimum)
{
    if (body.size() >= minimum)
        return false;
    qWarning().noquote()
        << QStringLiteral("%1: body of %2 bytes dropped").arg(QLatin1String(handler)).arg(body.size());
    return true;
}

} // namespace

// ---- The room map ---------------------------------------------------------------

QString MainWindow::GetRoomName(int roomId) const
{
    if (roomId < 1)
        return QString();
    const auto it = m_rooms.constFind(roomId);
    const QString name = it == m_rooms.cend() ? QString() : fixedfield::Utf8(it->szRoomName);
    return name.isEmpty() ? QString::number(roomId) : name;
}

void MainWindow::SetRoomSelfRole(int roomId, int role)
{
    auto it = m_rooms.find(roomId);
    if (it != m_rooms.end())
        it->nRole = role;
}

void MainWindow::SetRoomConnected(int value, int roomId)
{
    auto it = m_rooms.find(roomId);
    if (it == m_rooms.end())
        return;
    // The 64-bit field at 328 holds the value in its low word and the flag 0 in its high word.
    it->nSeverTime = qint64(quint32(value));
    it->nSeverTimeTick = MonoTick::Now();
}

void MainWindow::SetRoomGroupCountText(int roomGroupId, int count)
{
    if (!m_roomTree)
        return;
    if (LotteryTicketLabel *widget = m_roomTree->RowWidget(m_roomTree->GetRoomGroupItem(roomGroupId)))
        widget->SetRemarkText(QStringLiteral("( %1 )").arg(qMax(0, count)));
}

void MainWindow::AddRoom(const _STROOMINFOOFUSER_RESP_ *record)
{
    if (!record || m_rooms.contains(record->nRoomId))
        return;
    if (record->nRoomId < 1) {
        qWarning().noquote() << QStringLiteral("AddRoom: room id %1 dropped").arg(record->nRoomId);
        return;
    }
    m_rooms.insert(record->nRoomId, *record);
    if (m_roomTree) {
        if (m_roomGroups.contains(record->nState) && !m_roomTree->GetRoomGroupItem(record->nState))
            m_roomTree->InitRoomTree({}, m_roomGroups);
        m_roomTree->AddRoomItem(*record);
        SetRoomGroupCountText(record->nState, m_rooms.size());
    }
    if (!m_roomTreeShown)
        ShowRoomTree(true);
}

QByteArray MainWindow::RoomConnectBlock(const QList<_STROOMINFOOFUSER_RESP_> &rooms)
{
    return ConnectBlock(rooms);
}

void MainWindow::DropRoomRow(int roomId)
{
    const auto it = m_rooms.constFind(roomId);
    if (it == m_rooms.cend())
        return;
    const _STROOMINFOOFUSER_RESP_ room = it.value();
    // The row's removal announces it, so its flash entry goes with it.
    if (m_roomTree) {
        m_falshAnimation.UpdateRoomFlash(room.nState, QString::number(roomId));
        SetRoomGroupCountText(room.nState, m_rooms.size() - 1);
        m_roomTree->RemoveRoomItem(room);
    }
    m_pendingPrompts.removeAll(QStringLiteral("ROOM%1").arg(roomId));
}

void MainWindow::RemoveRoom(int roomId)
{
    DropRoomRow(roomId);
    m_rooms.remove(roomId);
    if (m_rooms.isEmpty() && m_roomTreeShown)
        ShowRoomTree(false);
    if (QWidget *window = GetRoomChatDlg(QString::number(roomId))) {
        RegisterRoomChatDlg(QString::number(roomId), nullptr);
        window->close();
        window->deleteLater();
    }
}

void MainWindow::RemoveRoomById(int roomId)
{
    DropRoomRow(roomId);
    m_rooms.remove(roomId);
    if (m_rooms.isEmpty() && m_roomTreeShown)
        ShowRoomTree(false);
}

void MainWindow::UpdateRoomName(int roomId, const QString &name)
{
    if (!m_roomTree || roomId <= 0)
        return;
    m_roomTree->SetRoomName(roomId, name);
    CallRoomChatDlg(roomId, QStringLiteral("SetRoomName"), {name});
}

void MainWindow::ShowRoomTree(bool showTree)
{
    if (!m_firstRoomTab && m_roomTree && m_roomTree->parentWidget()) {
        QWidget *tab = MakeFirstRoomTab(m_roomTree->parentWidget());
        if (QLayout *layout = m_roomTree->parentWidget()->layout())
            layout->addWidget(tab);
        m_firstRoomTab = tab;
    }
    if (!m_firstRoomTab || !m_roomTree) {
        qWarning() << "RoomFirstTab's or RoomChatTree's pointer is null";
        return;
    }
    m_firstRoomTab->setVisible(!showTree);
    m_roomTree->setVisible(showTree);
    if (!showTree)
        CBuildMessage::BuildSeachInterestedRoom(LoginUserConfig::CurrentAccountId(), 1);
    if (m_tabPages)
        m_tabPages->ShowCreatRoomBtn(showTree);
    m_roomTreeShown = showTree;
}

void MainWindow::CallRoomChatDlg(int roomId, const QString &call, const QStringList &args)
{
    RoomChatDialog *window = GetRoomChatDlg(QString::number(roomId));
    if (!window)
        return;
    if (call == QLatin1String("SetRoomName") && args.size() == 1)
        window->SetRoomName(args.at(0));
    else if (call == QLatin1String("UpdateMemberCount"))
        window->UpdateMemberCount();
    else if (call == QLatin1String("RemoveMember") && args.size() == 1)
        window->RemoveMember(args.at(0));
    else if (call == QLatin1String("UpdateUserRole") && args.size() == 2)
        window->UpdateUserRole(args.at(0), args.at(1).toInt());
    else
        qWarning().noquote()
            << QStringLiteral("CallRoomChatDlg: no call %1 with %2 arguments").arg(call).arg(args.size());
}

void MainWindow::RefreshNearestSession()
{
    // Room rows need the rooms: the page redraws when it is the one shown.
    if (IsSessionPageShown())
        RefreshNearestSessionPage();
}

// ---- Receive mode -------------------------------------------------------------------

int MainWindow::InitReciveMsgState(int roomId)
{
    return m_rooms.value(roomId).nRecvMode;
}

void MainWindow::SaveReciveMsgState(int recvtype, int roomId)
{
    auto it = m_rooms.find(roomId);
    if (roomId < 1 || it == m_rooms.end())
        return;
    it->nRecvMode = recvtype;
    if (m_roomTree)
        m_roomTree->SetRoomHeadPic(it.value());
    CBuildMessage::BuildSetChatRoomRecvMsgType(LoginUserConfig::CurrentAccountId(), quint32(roomId),
                                               quint32(recvtype), 0);
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->UpdateRoomRecvType(recvtype, roomId);
}

// ---- The room list and the connects ----------------------------------------------

void MainWindow::HandleSaveTarnelMap(QMap<int, _STROOMINFOOFUSER_RESP_> &rooms)
{
    // Rooms that left the list go the way every removal goes.
    const QList<int> known = m_rooms.keys();
    for (int roomId : known) {
        if (!rooms.contains(roomId))
            RemoveRoom(roomId);
    }
    if (rooms.isEmpty()) {
        ShowRoomTree(false);
        return;
    }
    ShowRoomTree(true);
    QList<_STROOMINFOOFUSER_RESP_> toConnect;
    for (auto it = rooms.begin(); it != rooms.end(); ++it) {
        it->nState = kRoomGroupId;
        if (it->nRoomId != it.key() || it->nRoomId < 1) {
            qWarning().noquote() << QStringLiteral("HandleSaveTarnelMap: room %1 dropped").arg(it.key());
            continue;
        }
        AddRoom(&it.value());
        if (Connectable(it.value()))
            toConnect << it.value();
    }
    CBuildMessage::BuildRoomConnect(ConnectBlock(toConnect));
    RefreshNearestSession();
    qInfo() << "已经获取到群列表";
}

void MainWindow::HandleRespOfAddTheRoom(const QByteArray &body)
{
    if (TooShort("HandleRespOfAddTheRoom", body, kAddRoomAnswerSize))
        return;
    ByteReader reader(body);
    const int roomId = int(reader.U32(16));
    const quint32 errorId = reader.U32(80);
    if (errorId != 0) {
        qWarning().noquote()
            << QStringLiteral("Add The Room Fail, iRoomId=%1 iErrorId=%2").arg(roomId).arg(errorId);
        if (errorId != 283)
            m_hooks.systemNotice(Utility::GetErrorText(int(errorId)) +
                                 QStringLiteral("群ID：%1").arg(roomId));
        return;
    }
    if (roomId < 1) {
        qWarning().noquote() << QStringLiteral("HandleRespOfAddTheRoom: room id %1 dropped").arg(roomId);
        return;
    }
    const int level = int(reader.U32(348));
    _STROOMINFOOFUSER_RESP_ room;
    room.nRoomId = roomId;
    Utf8Text::PutField(room.szSeverIp, 15, reader.Utf8Field(56, 16));
    room.nSeverPort = int(reader.U32(72));
    Utf8Text::PutField(room.szRoomName, 32, reader.Utf8Field(24, 32));
    room.nRecvMode = 0;
    room.nHeadPic = int(level == RoomLevelOrdinary ? reader.U32(344) : reader.U32(76));
    room.nState = kRoomGroupId;
    Utf8Text::PutField(room.szIntroduce, 256, reader.Utf8Field(88, 256));
    room.nRoomLevel = level;
    room.nRoomNum = int(reader.U32(20));
    // A room already in the map keeps its record and gets no second connect.
    if (m_rooms.contains(roomId)) {
        qInfo().noquote() << QStringLiteral("HandleRespOfAddTheRoom: room %1 already present").arg(roomId);
        return;
    }
    AddRoom(&room);
    if (level == RoomLevelOrdinary)
        CBuildMessage::BuildNewRoomConnect(ConnectBlock({room}));
}

void MainWindow::HandleConnectReply(const QByteArray &body)
{
    if (TooShort("HandleConnectReply", body, kConnectReplySize))
        return;
    ByteReader reader(body);
    const quint32 result = reader.U32(0);
    const int roomId = int(reader.U32(4));
    if (result != 0) {
        qWarning().noquote()
            << QStringLiteral("RoomSever ConnectFail, RoomId=%1 FailResult=%2").arg(roomId).arg(result);
        return;
    }
    SetRoomConnected(int(reader.U32(24)), roomId);
    CBuildMessage::BuildGetRoomOffLineMsg(reader.Utf8Field(8, 16), 0, 0, QString(), QString(),
                                          quint32(roomId), 0);
}

// ---- Notices of the room server (117) -----------------------------------------------

void MainWindow::HandleRoomSeverNotify(const QByteArray &body)
{
    if (TooShort("HandleRoomSeverNotify", body, kRoomSeverNotifySize))
        return;
    ByteReader reader(body);
    const int roomId = int(reader.U32(0));
    const quint32 kind = reader.U32(4);
    qInfo().noquote() << QStringLiteral("来自群服务器的通知消息----消息类型[%1] 正在处理..").arg(kind);
    switch (kind) {
    case 93: {
        const int role = int(reader.U32(32));
        QString text = QStringLiteral("您在“%1”群的身份变更为").arg(GetRoomName(roomId));
        if (role == 1)
            text += QStringLiteral("管理员");
        else if (role == 2)
            text += QStringLiteral("普通用户");
        else if (role == 0)
            text += QStringLiteral("群主");
        SetRoomSelfRole(roomId, role);
        CallRoomChatDlg(roomId, QStringLiteral("UpdateUserRole"),
                        {reader.Utf8Field(20, 12), QString::number(role)});
        m_hooks.systemNotice(text);
        break;
    }
    case 97:
        HandleRoomApply(body);
        break;
    case 4444: {
        const QString member = reader.Utf8Field(8, 12);
        CallRoomChatDlg(roomId, QStringLiteral("RemoveMember"), {member});
        CallRoomChatDlg(roomId, QStringLiteral("UpdateMemberCount"), {});
        m_hooks.systemNotice(QStringLiteral("成员(%1)已退出群: ").arg(member) + GetRoomName(roomId));
        break;
    }
    case 4451:
        HandleRoomKickOut(roomId, reader.Utf8Field(8, 12));
        break;
    case 4454: {
        const QString text = QStringLiteral("群“%1”已经被群主解散").arg(GetRoomName(roomId));
        // The room's chat window stays open.
        RemoveRoomById(roomId);
        m_hooks.systemNotice(text);
        break;
    }
    default:
        qWarning().noquote() << QStringLiteral("来自群服务器的通知消息----消息类型[%1] 不存在").arg(kind);
        break;
    }
    qInfo() << "HandleRoomSeverNotify: Out";
}

void MainWindow::HandleRoomApply(const QByteArray &body)
{
    ByteReader reader(body);
    const int roomId = int(reader.U32(0));
    const QString applicant = reader.Utf8Field(8, 12);
    const QString manager = reader.Utf8Field(20, 12);
    const QString extra = reader.Utf8Field(36, 128);
    QString text = QStringLiteral("用户：") + applicant + QStringLiteral("\n申请加入群：") +
                   QStringLiteral("%1\n").arg(GetRoomName(roomId));
    if (!extra.isEmpty())
        text += QStringLiteral("附加信息：%1").arg(extra);
    // Only copies cross the dialog's event loop.
    const int answer = ExecNoticeDialog(5, 1, QStringLiteral("系统提示"), text);
    CBuildMessage::BuildRoomNotify(manager, quint32(roomId), QStringLiteral("群别名"), 121, 1,
                                   QStringLiteral("Sorry"), answer == 1 ? 1 : 0, {applicant});
}

void MainWindow::HandleRoomKickOut(int roomId, const QString &manager)
{
    if (manager.isEmpty() || roomId <= 0)
        return;
    const QString text = QStringLiteral("您已经被管理员(%1)请出群“%2”").arg(manager, GetRoomName(roomId));
    RemoveRoom(roomId);
    m_hooks.systemNotice(text);
}

// ---- Notices of the web server (114) ------------------------------------------------

void MainWindow::HandleWebSeverNotify(const QByteArray &body)
{
    if (TooShort("HandleWebSeverNotify", body, kWebSeverNotifySize))
        return;
    const quint32 kind = ByteReader(body).U32(48);
    qInfo().noquote() << QStringLiteral("The Msg[%1] from WebSeverce is Handing.....").arg(kind);
    switch (kind) {
    case 10:
        HandleWebRoomApply(body);
        break;
    case 85:
        HandleRoomInvite(body);
        break;
    case 115:
        HandleWebRoomKickOut(body);
        break;
    case 121:
        HandleAppliayRoomNotify(body);
        break;
    case 4183:
        HandleRoomApplyRefused(body);
        break;
    default:
        qWarning().noquote()
            << QStringLiteral("The NotifyMsg From CMDSever's MsgType=[%1] is Error").arg(kind);
        break;
    }
}

void MainWindow::HandleWebRoomApply(const QByteArray &body)
{
    ByteReader reader(body);
    const QString applicant = reader.Utf8Field(0, 12);
    const int roomId = int(reader.U32(12));
    const QString extra = reader.Utf8Field(56, 128);
    const QString account = reader.Utf8Field(192, 12);
    QString text =
        QStringLiteral("用户：") + applicant + QStringLiteral("\n申请加入群：") + GetRoomName(roomId);
    if (!extra.isEmpty())
        text += QStringLiteral("\n附加信息：") + extra;
    const int answer = ExecNoticeDialog(5, 1, QStringLiteral("系统提示"), text);
    CBuildMessage::BuildRoomNotify(account, quint32(roomId), QStringLiteral("群别名"), 121, 1,
                                   QStringLiteral("HandleApplyAddRoomFinish"), answer == 1 ? 1 : 0,
                                   {applicant});
}

void MainWindow::HandleRoomInvite(const QByteArray &body)
{
    ByteReader reader(body);
    const QString inviter = reader.Utf8Field(0, 12);
    const int roomId = int(reader.U32(12));
    if (m_rooms.contains(roomId))
        return;
    const QString text = QStringLiteral("用户：%1 \n邀请您加入群：“%2” ").arg(inviter, GetRoomName(roomId));
    if (ExecNoticeDialog(5, 1, QStringLiteral("系统提示"), text) == 1)
        CBuildMessage::BuildAddRoom(LoginUserConfig::CurrentAccountId(), quint32(roomId), 1);
}

void MainWindow::HandleWebRoomKickOut(const QByteArray &body)
{
    ByteReader reader(body);
    const QString manager = reader.Utf8Field(0, 12);
    const int roomId = int(reader.U32(12));
    const QString name = m_rooms.contains(roomId) ? GetRoomName(roomId) : QString();
    RemoveRoomById(roomId);
    m_hooks.systemNotice(QStringLiteral("您已经被管理员(%1)请出群“%2”)").arg(manager, name));
}

void MainWindow::HandleAppliayRoomNotify(const QByteArray &body)
{
    ByteReader reader(body);
    const QString manager = reader.Utf8Field(0, 12);
    const int roomId = int(reader.U32(12));
    const quint32 result = reader.U32(184);
    if (m_rooms.contains(roomId)) {
        qInfo().noquote() << QStringLiteral("already is the Room's user iRoomId=%1").arg(roomId);
        return;
    }
    if (result == 1) {
        CBuildMessage::BuildAddRoom(LoginUserConfig::CurrentAccountId(), quint32(roomId), 1);
        CBuildMessage::BuildRoomNotify(LoginUserConfig::CurrentAccountId(), quint32(roomId),
                                       QStringLiteral("群别名"), 91, 1, QStringLiteral("Yes"), 1, {manager});
    } else if (result == 0) {
        m_hooks.systemNotice(QStringLiteral("管理员(") + manager + QStringLiteral(")拒绝你加入群"));
    }
}

void MainWindow::HandleRoomApplyRefused(const QByteArray &body)
{
    ByteReader reader(body);
    const int roomId = int(reader.U32(12));
    m_hooks.systemNotice(QStringLiteral("对方拒绝加入群(") + QStringLiteral("%1").arg(GetRoomName(roomId)) +
                         QStringLiteral(") \n拒绝理由： ") + reader.Utf8Field(56, 128));
}

// ---- Own role (4189) ----------------------------------------------------------------

int MainWindow::ChangeRoomUserRole(const QByteArray &body)
{
    if (TooShort("ChangeRoomUserRole", body, kRoleAnswerSize))
        return 0;
    ByteReader reader(body);
    const quint32 result = reader.U32(0);
    const QString member = reader.Utf8Field(20, 12);
    const int roomId = int(reader.U32(32));
    const quint32 kind = reader.U32(36);
    // A refused change leaves every role as it was.
    if (result != 0) {
        m_hooks.errorNotice(int(result));
        return 0;
    }
    if (kind == 0) {
        SetRoomSelfRole(roomId, 2);
        CallRoomChatDlg(roomId, QStringLiteral("UpdateUserRole"),
                        {LoginUserConfig::CurrentAccountId(), QStringLiteral("2")});
        CallRoomChatDlg(roomId, QStringLiteral("UpdateUserRole"), {member, QStringLiteral("0")});
    } else if (kind == 1) {
        CallRoomChatDlg(roomId, QStringLiteral("UpdateUserRole"), {member, QStringLiteral("1")});
    }
    return 1;
}
